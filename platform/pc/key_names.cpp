#include "platform/pc/key_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/utf8.h"

bool SameWordIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

namespace {

struct NamedKey {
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
  if (c > ' ' && c < 0x7F) {
    out.key = HostKey{ScanCodeOfCharacter(static_cast<uint8_t>(c)), false, static_cast<uint8_t>(c),
                      false};
    return true;
  }
  if (c < 0x80) return false;  // control characters and blanks have names or are no keys
  const unsigned char code = UnicodeToCp437(c);
  if (code < 0x80) return false;
  out.key = HostKey{0, false, code, false};
  return true;
}

// "F1".."F10", "KP1".."KP9", "Ctrl-A".."Ctrl-Z": a prefix and a number or letter.
bool NumberedKey(std::string_view name, ScriptKey& out) {
  auto suffixNumber = [&](std::string_view prefix, int low, int high, int& n) {
    if (name.size() <= prefix.size() ||
        !SameWordIgnoringCase(name.substr(0, prefix.size()), prefix))
      return false;
    const std::string_view digits = name.substr(prefix.size());
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '0' &&
           n >= low && n <= high;
  };
  int n = 0;
  if (suffixNumber("F", 1, 10, n)) {
    out.key = HostKey{static_cast<uint8_t>(scan::F1 + n - 1), false, 0, false};
    return true;
  }
  if (suffixNumber("KP", 1, 9, n)) {
    out.key = HostKey{kKeypadScan[n - 1], true, 0, false};
    return true;
  }
  if (name.size() == 6 && SameWordIgnoringCase(name.substr(0, 5), "Ctrl-") &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[5])));
    out.key = HostKey{ScanCodeOfCharacter(static_cast<uint8_t>(letter)), false,
                      static_cast<uint8_t>(letter), true};
    return true;
  }
  return false;
}

constexpr bool operator==(const HostKey& a, const HostKey& b) {
  return a.scanCode == b.scanCode && a.keypad == b.keypad && a.character == b.character &&
         a.ctrl == b.ctrl;
}

// "@SS" or "@SSCC", then k and c in that order, as KeyDownName writes them.
bool CodedKey(std::string_view name, ScriptKey& out) {
  if (name.size() < 3 || name[0] != '@') return false;
  name.remove_prefix(1);
  auto hexPair = [&name](uint8_t& value) {
    if (name.size() < 2 || !std::isxdigit(static_cast<unsigned char>(name[0])) ||
        !std::isxdigit(static_cast<unsigned char>(name[1])))
      return false;
    std::from_chars(name.data(), name.data() + 2, value, 16);
    name.remove_prefix(2);
    return true;
  };
  if (!hexPair(out.key.scanCode)) return false;
  hexPair(out.key.character);
  if (!name.empty() && name[0] == 'k') {
    out.key.keypad = true;
    name.remove_prefix(1);
  }
  if (!name.empty() && name[0] == 'c') {
    out.key.ctrl = true;
    name.remove_prefix(1);
  }
  return name.empty();
}

// Every word a script has for a key, for the recording to find one that fits; with the
// printable ASCII characters (from the top: a before A, 1 before !) before the Ctrl letters when
// `characters` (a key going up is named by its scan code alone, and "a" reads better than
// "Ctrl-A").
std::vector<std::string> KeyWords(bool characters) {
  std::vector<std::string> words;
  for (const NamedKey& k : kNamedKeys) words.emplace_back(k.name);
  for (int n = 1; n <= 10; ++n) words.push_back("F" + std::to_string(n));
  for (int n = 1; n <= 9; ++n) words.push_back("KP" + std::to_string(n));
  for (char c = '~'; characters && c >= '!'; --c) words.emplace_back(1, c);
  for (char c = 'A'; c <= 'Z'; ++c) words.push_back(std::string("Ctrl-") + c);
  return words;
}

}  // namespace

bool ScriptKeyByName(std::string_view name, ScriptKey& out) {
  out = ScriptKey{};
  if (SameWordIgnoringCase(name, "Ctrl-Break")) {
    out.breakKey = true;
    return true;
  }
  if (name.size() > 1) {
    for (const NamedKey& k : kNamedKeys) {
      if (SameWordIgnoringCase(k.name, name)) {
        out.key = k.key;
        return true;
      }
    }
    if (NumberedKey(name, out) || CodedKey(name, out)) return true;
    out = ScriptKey{};
  }
  return CharacterKey(name, out);
}

std::string KeyDownName(const HostKey& key) {
  static const std::vector<std::string> words = KeyWords(false);
  ScriptKey named;
  for (const std::string& word : words) {
    if (ScriptKeyByName(word, named) && named.key == key) return word;
  }
  if (key.character != 0 && !key.keypad && !key.ctrl) {
    const char code = static_cast<char>(key.character);
    const std::string character = Cp437ToUtf8(std::string_view(&code, 1));
    if (ScriptKeyByName(character, named) && named.key == key) return character;
  }
  char coded[16];
  std::snprintf(coded, sizeof coded, "@%02x%02x%s%s", key.scanCode, key.character,
                key.keypad ? "k" : "", key.ctrl ? "c" : "");
  return coded;
}

std::string KeyUpName(uint8_t scanCode) {
  static const std::vector<std::string> words = KeyWords(true);
  ScriptKey named;
  for (const std::string& word : words) {
    if (ScriptKeyByName(word, named) && named.key.scanCode == scanCode) return word;
  }
  char coded[8];
  std::snprintf(coded, sizeof coded, "@%02x", scanCode);
  return coded;
}
