// The script parser and the applier that turns commands into the host's timed events.
#include "hosts/headless/script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>

#include "platform/pc/console.h"
#include "platform/pc/key_names.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/utf8.h"
#include "platform/pc/vga.h"

namespace {

// ---- Parsing ----

constexpr std::size_t kShownCharacters = 80;

// The length of the UTF-8 sequence at s[i] when it is whole and shows a character (no C0 or
// C1 control, no DEL); 0 when that byte must be escaped.
std::size_t PrintableSequence(std::string_view s, std::size_t i) {
  char32_t c;
  for (std::size_t length = 1; length <= 4 && i + length <= s.size(); ++length) {
    if (!SingleCodePoint(s.substr(i, length), c)) continue;
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    return control ? 0 : length;
  }
  return 0;
}

// Script text as a report may echo it: control bytes and broken UTF-8 as \xNN, a backslash as
// \\, cut after
// kShownCharacters characters, so that a script can neither steer the terminal nor flood it.
std::string Shown(std::string_view word) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  std::size_t i = 0;
  for (std::size_t characters = 0; i < word.size() && characters < kShownCharacters; ++characters) {
    if (word[i] == '\\') {  // doubled, so that the text \x17 never reads as the byte it names
      shown += "\\\\";
      ++i;
      continue;
    }
    if (const std::size_t length = PrintableSequence(word, i)) {
      shown.append(word.substr(i, length));
      i += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(word[i++]);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
  }
  if (i < word.size()) shown += "...";
  return shown;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The text before a comment: a `#` at the start or after a blank.
std::string_view BeforeComment(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '#' && (i == 0 || IsBlank(s[i - 1]))) return s.substr(0, i);
  }
  return s;
}

std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

struct VerbName {
  std::string_view name;
  ScriptVerb verb;
};
constexpr std::array<VerbName, 13> kVerbs{{
    {"key", ScriptVerb::Key},
    {"down", ScriptVerb::Down},
    {"up", ScriptVerb::Up},
    {"type", ScriptVerb::Type},
    {"move", ScriptVerb::Move},
    {"press", ScriptVerb::Press},
    {"release", ScriptVerb::Release},
    {"click", ScriptVerb::Click},
    {"wait", ScriptVerb::Wait},
    {"shot", ScriptVerb::Shot},
    {"close", ScriptVerb::Close},
    {"texts", ScriptVerb::Texts},
    {"numlock", ScriptVerb::NumLock},
}};

// One line being parsed: its command, its verb as written, its argument words, and what is
// wrong with it once a check fails.
struct LineArgs {
  ScriptCommand& command;
  std::string_view verbWord;
  std::vector<std::string_view> words;
  std::string error;
};

bool Fail(LineArgs& a, std::string what) {
  a.error = std::move(what);
  return false;
}

bool CountArgs(LineArgs& a, std::size_t low, std::size_t high) {
  if (a.words.size() < low) return Fail(a, std::string(a.verbWord) + ": missing arguments");
  if (a.words.size() > high)
    return Fail(a, std::string(a.verbWord) + ": unexpected '" + Shown(a.words[high]) + "'");
  return true;
}

bool NumberArg(LineArgs& a, std::size_t index, int high, int& out) {
  const std::string_view word = a.words[index];
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  if (ec != std::errc() || end != word.data() + word.size() || word[0] == '-')
    return Fail(a, "bad number '" + Shown(word) + "'");
  if (out > high)
    return Fail(a, "number '" + Shown(word) + "' out of range 0.." + std::to_string(high));
  return true;
}

bool CoordinateArgs(LineArgs& a) {
  return NumberArg(a, 0, kScreenWidth - 1, a.command.x) &&
         NumberArg(a, 1, kScreenHeight - 1, a.command.y);
}

bool ButtonArg(LineArgs& a, std::size_t index) {
  if (a.words.size() <= index) return true;  // left unless named
  if (SameWordIgnoringCase(a.words[index], "left")) {
    a.command.button = 0;
  } else if (SameWordIgnoringCase(a.words[index], "right")) {
    a.command.button = 1;
  } else {
    return Fail(a, "bad button '" + Shown(a.words[index]) + "' (left or right)");
  }
  return true;
}

bool KeyArg(LineArgs& a) {
  if (!ScriptKeyByName(a.words[0], a.command.key))
    return Fail(a, "unknown key '" + Shown(a.words[0]) + "'");
  if (a.command.key.breakKey && a.command.verb != ScriptVerb::Key)
    return Fail(a, "Ctrl-Break cannot be held: use key Ctrl-Break");
  return true;
}

bool ShotArg(LineArgs& a) {
  const std::string_view name = a.words[0];
  if (name.size() <= 4 || !SameWordIgnoringCase(name.substr(name.size() - 4), ".png"))
    return Fail(a, "shot needs a file name ending in .png");
  a.command.text = std::string(name);
  return true;
}

bool OnOffArg(LineArgs& a) {
  if (!SameWordIgnoringCase(a.words[0], "on") && !SameWordIgnoringCase(a.words[0], "off"))
    return Fail(a, "numlock takes on or off");
  a.command.on = SameWordIgnoringCase(a.words[0], "on");
  return true;
}

// Checks and stores the arguments of every verb but `type`.
bool ParseArgs(LineArgs& a) {
  switch (a.command.verb) {
    case ScriptVerb::Key:
    case ScriptVerb::Down:
    case ScriptVerb::Up: return CountArgs(a, 1, 1) && KeyArg(a);
    case ScriptVerb::Move: return CountArgs(a, 2, 2) && CoordinateArgs(a);
    case ScriptVerb::Press:
    case ScriptVerb::Release: return CountArgs(a, 0, 1) && ButtonArg(a, 0);
    case ScriptVerb::Click: return CountArgs(a, 2, 3) && CoordinateArgs(a) && ButtonArg(a, 2);
    case ScriptVerb::Wait: return CountArgs(a, 1, 1) && NumberArg(a, 0, INT_MAX, a.command.wait_ms);
    case ScriptVerb::Shot: return CountArgs(a, 1, 1) && ShotArg(a);
    case ScriptVerb::Close:
    case ScriptVerb::Texts: return CountArgs(a, 0, 0);
    case ScriptVerb::NumLock: return CountArgs(a, 1, 1) && OnOffArg(a);
    case ScriptVerb::Type: break;
  }
  return true;
}

// Parses one line; false with the problem in `what` when it is bad, `has` false when the
// line holds no command.
bool ParseLine(std::string_view line, ScriptCommand& command, bool& has, std::string& what) {
  has = false;
  line = TrimBlanks(line);
  std::size_t verbEnd = 0;
  while (verbEnd < line.size() && !IsBlank(line[verbEnd])) ++verbEnd;
  const std::string_view verbWord = line.substr(0, verbEnd);
  if (verbWord.empty() || verbWord[0] == '#') return true;
  const VerbName* verb = nullptr;
  for (const VerbName& v : kVerbs) {
    if (SameWordIgnoringCase(v.name, verbWord)) verb = &v;
  }
  if (verb == nullptr) {
    what = "unknown command '" + Shown(verbWord) + "'";
    return false;
  }
  has = true;
  command.verb = verb->verb;
  std::string_view rest = line.substr(verbEnd);
  if (command.verb == ScriptVerb::Type) {
    command.text = std::string(TrimBlanks(BeforeComment(rest)));
    return true;
  }
  const bool keyVerb = command.verb == ScriptVerb::Key || command.verb == ScriptVerb::Down ||
                       command.verb == ScriptVerb::Up;
  std::vector<std::string_view> args = SplitWords(rest);
  // A lone "#" as a key name is the character; elsewhere a word starting with # ends the line.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i][0] == '#' && !(keyVerb && i == 0 && args[i] == "#")) {
      args.resize(i);
      break;
    }
  }
  LineArgs parsed{command, verbWord, std::move(args), {}};
  if (ParseArgs(parsed)) return true;
  what = std::move(parsed.error);
  return false;
}

}  // namespace

bool ParseScriptLine(std::string_view line, int lineNumber, bool first, ScriptCommand& command,
                     bool& has, std::string& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  command = ScriptCommand{};
  command.line = lineNumber;
  std::string what;
  // Num Lock is set at power-on, before the program runs.
  if (ParseLine(line, command, has, what) &&
      !(has && !first && command.verb == ScriptVerb::NumLock))
    return true;
  if (what.empty()) what = "numlock: only as the script's first command";
  error = "line " + std::to_string(lineNumber) + ": " + what;
  return false;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
  commands.clear();
  int lineNumber = 0;
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ScriptCommand command;
    bool has = false;
    if (!ParseScriptLine(line, lineNumber, commands.empty(), command, has, error)) {
      commands.clear();
      return false;
    }
    if (has) commands.push_back(std::move(command));
  }
  return true;
}

namespace {

std::function<void()> CommandEvent(const ScriptCommand& c, HeadlessHost& host,
                                   const ShotSink& shots) {
  switch (c.verb) {
    case ScriptVerb::Key:
      if (c.key.breakKey) return [] { BreakPressed(); };
      // Down and up at one moment: the key reaches the buffer once.
      return [k = c.key.key] {
        KeyWentDown(k);
        KeyWentUp(k.scanCode);
      };
    case ScriptVerb::Down: return [k = c.key.key] { KeyWentDown(k); };
    case ScriptVerb::Up: return [s = c.key.key.scanCode] { KeyWentUp(s); };
    case ScriptVerb::Move: return [x = c.x, y = c.y] { MousePointerMoved(x, y); };
    case ScriptVerb::Press: return [b = c.button] { MouseButtonChanged(b, true); };
    case ScriptVerb::Release: return [b = c.button] { MouseButtonChanged(b, false); };
    case ScriptVerb::Click:
      return [b = c.button] {
        MouseButtonChanged(b, true);
        MouseButtonChanged(b, false);
      };
    case ScriptVerb::Shot:
      return [&host, shots, name = c.text] {
        if (shots) shots(name, host.TakeScreenshot());
      };
    case ScriptVerb::Close: return [] { CloseRequested(); };
    case ScriptVerb::Texts: return [&host] { host.ReportTexts(); };
    case ScriptVerb::NumLock:  // applied at power-on
    case ScriptVerb::Type:
    case ScriptVerb::Wait: break;
  }
  return {};
}

}  // namespace

void ScriptScheduler::Add(const ScriptCommand& c) {
  if (c.verb == ScriptVerb::Wait) {
    pending_ms_ += c.wait_ms;
    return;
  }
  if (c.verb == ScriptVerb::Type) {
    host_.QueueInputLine(c.text);
    return;
  }
  if (c.verb == ScriptVerb::NumLock) return;  // the power-on state, set before the run
  // A click is the pointer's move and then, as an input of its own, the press: the program
  // reads where the pointer is before it asks for a press, and a press handed over with the
  // move between those two readings would be taken at the place read before it.
  if (c.verb == ScriptVerb::Click) {
    host_.Schedule(pending_ms_, [x = c.x, y = c.y] { MousePointerMoved(x, y); });
    pending_ms_ = 0;
  }
  host_.Schedule(pending_ms_, CommandEvent(c, host_, shots_));
  pending_ms_ = 0;
}

void ScriptScheduler::Finish() {
  host_.ExtendScript(pending_ms_);
  pending_ms_ = 0;
}

void ApplyScript(const std::vector<ScriptCommand>& commands, HeadlessHost& host, ShotSink shots) {
  ScriptScheduler scheduler(host, std::move(shots));
  for (const ScriptCommand& c : commands) scheduler.Add(c);
  scheduler.Finish();
}
