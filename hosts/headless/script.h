// Input scripts for the headless host: one command a line, parsed into a list and scheduled
// on a HeadlessHost as timed events.
//
//   key NAME            press and release a key     down NAME / up NAME   hold / let go a key
//   type TEXT           a line for a line input on the text screen (TEXT, then Enter)
//   move X Y            pointer to screen pixel (X, Y)
//   press [left|right]  release [left|right]        click X Y [left|right]
//   wait MS             later lines happen MS milliseconds later
//   shot FILE.png       the screen as a player sees it now
//   texts               the texts standing on the screen now (the tool prints them)
//   close               close the window (acts as the break key)
//
// Key names: Enter Esc Space Backspace Up Down Left Right Home End PgUp PgDn F1..F10 NumLock
// Ctrl-A..Ctrl-Z Ctrl-Break KP1..KP9, or one printable character (UTF-8). `#` at the start of
// a word begins a comment (a lone `#` after key, down or up is the character itself).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/keyboard.h"

// A key as the script names it: a physical key, or the break key.
struct ScriptKey {
  HostKey key;
  bool breakKey = false;  // Ctrl-Break: no key code, the break is signalled
};

// The key a script name stands for; false for an unknown name.
bool ScriptKeyByName(std::string_view name, ScriptKey& out);

enum class ScriptVerb {
  Key,
  Down,
  Up,
  Type,
  Move,
  Press,
  Release,
  Click,
  Wait,
  Shot,
  Close,
  Texts
};

struct ScriptCommand {
  int line = 0;
  ScriptVerb verb = ScriptVerb::Wait;
  ScriptKey key;     // key, down, up
  std::string text;  // type: the line (UTF-8); shot: the file name
  int x = 0, y = 0;  // move, click
  int button = 0;    // press, release, click: 0 left, 1 right
  int wait_ms = 0;   // wait
};

// Parses one line (without its line end); false with error "line N: <what>" when it is bad,
// `has` false when it holds no command.
bool ParseScriptLine(std::string_view line, int lineNumber, ScriptCommand& command, bool& has,
                     std::string& error);

// Parses a whole script. On the first bad line returns false with error "line N: <what>".
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);

// Receives each screenshot a `shot` line takes, with the line's file name.
using ShotSink = std::function<void(const std::string& name, const Screenshot& shot)>;

// Schedules commands on the host one by one as they come: timed events for input and shots,
// queued input lines for `type`, and at the end the script's trailing waits.
class ScriptScheduler {
 public:
  ScriptScheduler(HeadlessHost& host, ShotSink shots) : host_(host), shots_(std::move(shots)) {}
  void Add(const ScriptCommand& command);
  void Finish();  // the script has no more lines

 private:
  HeadlessHost& host_;
  ShotSink shots_;
  double pending_ms_ = 0;  // the waits since the last event
};

// Schedules a whole parsed script.
void ApplyScript(const std::vector<ScriptCommand>& commands, HeadlessHost& host, ShotSink shots);
