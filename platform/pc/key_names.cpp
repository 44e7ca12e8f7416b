/*
 * Converts between host keys and the names scripts use for them, in both directions. Reading tries
 * the break word, the word table, the prefixed and coded forms, then a single character. Writing a
 * key going down tries a word, then a character, and falls back to hex codes. The writers share
 * the readers' tables and helpers, so a change to a spelling or a key's fields must keep both
 * directions in step.
 */
#include "platform/pc/key_names.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/pc/console.h"
#include "platform/pc/utf8.h"

bool SameWordIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter where char is signed: tolower is undefined for negative values other than
    // EOF, and UTF-8 bytes above 0x7F would be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

namespace {

struct NamedKey {
  // Recordings write this exact spelling; reading ignores its case.
  std::string_view name;
  HostKey key;
};

// The keys named by words. Printable characters type themselves; these type nothing printable
// except Space.
constexpr std::array<NamedKey, 13> kNamedKeys{{
    {"Enter", {scan::Enter, false, 0, false}},
    {"Esc", {scan::Esc, false, 0, false}},
    {"Space", {scan::Space, false, ' ', false}},
    {"Backspace", {scan::Backspace, false, 0, false}},
    {"Up", {scan::Up, false, 0, false}},
    {"Down", {scan::Down, false, 0, false}},
    {"Left", {scan::Left, false, 0, false}},
    {"Right", {scan::Right, false, 0, false}},
    {"Home", {scan::Home, false, 0, false}},
    {"End", {scan::End, false, 0, false}},
    {"PgUp", {scan::PgUp, false, 0, false}},
    {"PgDn", {scan::PgDn, false, 0, false}},
    {"NumLock", {scan::NumLock, false, 0, false}},
}};

// The keypad's 1..9 keys, in digit order.
constexpr std::array<uint8_t, 9> kKeypadScan{scan::End,  scan::Down,   scan::PgDn,
                                             scan::Left, scan::Centre, scan::Right,
                                             scan::Home, scan::Up,     scan::PgUp};

bool CharacterKey(std::string_view name, ScriptKey& out) {
  char32_t c;
  if (!SingleCodePoint(name, c)) return false;
  // Both cases of a letter share a scan code, so "a" and "A" differ just in the character field.
  if (c > ' ' && c < 0x7F) {
    out.key = HostKey{ScanCodeOfCharacter(static_cast<uint8_t>(c)), false, static_cast<uint8_t>(c),
                      false};
    return true;
  }
  if (c < 0x80) return false;  // control characters and blanks have names or are no keys
  // Beyond ASCII the US layout has no key to name, so the scan code stays 0 and the CP437 code
  // alone identifies the key.
  const unsigned char code = UnicodeToCp437(c);
  if (code < 0x80) return false;
  out.key = HostKey{0, false, code, false};
  return true;
}

// "F1".."F10", "KP1".."KP9", "Ctrl-A".."Ctrl-Z": a prefix and a number or letter.
bool NumberedKey(std::string_view name, ScriptKey& out) {
  auto suffixNumber = [&](std::string_view prefix, int low, int high, int& n) {
    // Demanding more than the prefix keeps digits non-empty, which the look at digits[0] below
    // relies on.
    if (name.size() <= prefix.size() ||
        !SameWordIgnoringCase(name.substr(0, prefix.size()), prefix))
      return false;
    const std::string_view digits = name.substr(prefix.size());
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole suffix must be a number without a leading zero: "F1x" stops before the x, "F01"
    // starts with 0 and "F11" exceeds the range, so all three fail.
    return ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' &&
           n >= low && n <= high;
  };
  int n = 0;
  if (suffixNumber("F", 1, 10, n)) {
    out.key = HostKey{static_cast<uint8_t>(scan::F1 + n - 1), false, 0, false};
    return true;
  }
  if (suffixNumber("KP", 1, 9, n)) {
    // "KP8" takes index 7, scan::Up, with keypad set; the word "Up" has the same scan code with
    // keypad clear.
    out.key = HostKey{kKeypadScan[n - 1], true, 0, false};
    return true;
  }
  if (name.size() == 6 && SameWordIgnoringCase(name.substr(0, 5), "Ctrl-") &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    // Lower case is the form KeyWord expects, so "Ctrl-A" and "ctrl-a" give one and the same key.
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[5])));
    out.key = HostKey{ScanCodeOfCharacter(static_cast<uint8_t>(letter)), false,
                      static_cast<uint8_t>(letter), true};
    return true;
  }
  return false;
}

// Every field counts, because a name is written just for the key it reads back as. A field added
// to HostKey must be compared here too, or recordings could lose it.
constexpr bool operator==(const HostKey& a, const HostKey& b) {
  return a.scanCode == b.scanCode && a.keypad == b.keypad && a.character == b.character &&
         a.ctrl == b.ctrl;
}

// "@SS" or "@SSCC", then k and c in that order, as KeyDownName writes them.
bool CodedKey(std::string_view name, ScriptKey& out) {
  if (name.size() < 3 || name[0] != '@') return false;
  name.remove_prefix(1);
  // Consumes two digits or nothing: on failure both the name and the value stay as they were.
  auto hexPair = [&name](uint8_t& value) {
    if (name.size() < 2 || !std::isxdigit(static_cast<unsigned char>(name[0])) ||
        !std::isxdigit(static_cast<unsigned char>(name[1])))
      return false;
    std::from_chars(name.data(), name.data() + 2, value, 16);
    name.remove_prefix(2);
    return true;
  };
  if (!hexPair(out.key.scanCode)) return false;
  // The character is optional, so a failure here is no error. In "@1ec" the lone c is too short
  // for a pair and is left to mean Ctrl.
  hexPair(out.key.character);
  if (!name.empty() && name[0] == 'k') {
    out.key.keypad = true;
    name.remove_prefix(1);
  }
  if (!name.empty() && name[0] == 'c') {
    out.key.ctrl = true;
    name.remove_prefix(1);
  }
  // Leftover text refuses the name: in "@1eck" the c is taken as Ctrl and the k remains.
  return name.empty();
}

// Two lower-case hex digits (printf's formatter would be the largest part of the browser's
// program).
std::string Hex(uint8_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[value >> 4], kDigits[value & 15]};
}

// The word a script has for exactly this key (as ScriptKeyByName reads it back), or none.
std::string KeyWord(const HostKey& key) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.key == key) return std::string(k.name);
  }
  const bool plain = !key.keypad && !key.ctrl && key.character == 0;
  // The third function key gives '1' + 2, hence "F3"; the tenth needs two digits and is spelled
  // out.
  if (plain && key.scanCode >= scan::F1 && key.scanCode < scan::F1 + 10)
    return key.scanCode == scan::F1 + 9
               ? "F10"
               : std::string{'F', static_cast<char>('1' + key.scanCode - scan::F1)};
  for (std::size_t i = 0; i < kKeypadScan.size(); ++i) {
    if (key == HostKey{kKeypadScan[i], true, 0, false})
      return std::string{'K', 'P', static_cast<char>('1' + i)};
  }
  const uint8_t c = key.character;
  // "Ctrl-A" reads back as a lower-case character with its US scan code. A key that differs in
  // either gets no word and is written as codes.
  if (key.ctrl && !key.keypad && c >= 'a' && c <= 'z' && key.scanCode == ScanCodeOfCharacter(c))
    return std::string("Ctrl-") + static_cast<char>(c - 'a' + 'A');
  return {};
}

}  // namespace

bool ScriptKeyByName(std::string_view name, ScriptKey& out) {
  out = ScriptKey{};
  if (SameWordIgnoringCase(name, "Ctrl-Break")) {
    out.breakKey = true;
    return true;
  }
  // One-byte names skip the words and prefixes, so "F" and "@" mean the characters themselves.
  if (name.size() > 1) {
    for (const NamedKey& k : kNamedKeys) {
      if (SameWordIgnoringCase(k.name, name)) {
        out.key = k.key;
        return true;
      }
    }
    if (NumberedKey(name, out) || CodedKey(name, out)) return true;
    // CodedKey may have filled in part of the key before failing, as with "@1ex", so the result is
    // cleared before the last attempt.
    out = ScriptKey{};
  }
  return CharacterKey(name, out);
}

std::string KeyDownName(const HostKey& key) {
  if (std::string word = KeyWord(key); !word.empty()) return word;
  if (key.character != 0 && !key.keypad && !key.ctrl) {
    const char code = static_cast<char>(key.character);
    const std::string character = Cp437ToUtf8(std::string_view(&code, 1));
    ScriptKey named;
    // Reading the character back must give the same scan code too. A key that types it from
    // another place than on the US layout is recorded by its codes.
    if (CharacterKey(character, named) && named.key == key) return character;
  }
  // Built by appending: GCC 12 at -O3 warns of an overlap in a literal added before a string.
  std::string name = "@";
  name += Hex(key.scanCode);
  name += Hex(key.character);
  if (key.keypad) name += 'k';
  if (key.ctrl) name += 'c';
  return name;
}

// By its name, its function key or keypad number, then the printable character from the top
// (a before A, 1 before !: "a" reads better than "Ctrl-A").
std::string KeyUpName(uint8_t scanCode) {
  // A release carries no keypad flag, so letting go of keypad 8 is named "Up".
  for (const NamedKey& k : kNamedKeys) {
    if (k.key.scanCode == scanCode) return std::string(k.name);
  }
  // With the table's scan codes already handled, this can match just the function keys.
  if (std::string word = KeyWord(HostKey{scanCode, false, 0, false}); !word.empty()) return word;
  // The table above has taken eight of these nine scan codes; scan::Centre remains and gives
  // "KP5".
  for (std::size_t i = 0; i < kKeypadScan.size(); ++i) {
    if (kKeypadScan[i] == scanCode) return std::string{'K', 'P', static_cast<char>('1' + i)};
  }
  for (uint8_t c = '~'; c >= '!'; --c) {
    if (ScanCodeOfCharacter(c) == scanCode) return std::string(1, static_cast<char>(c));
  }
  std::string name = "@";
  return name += Hex(scanCode);
}
