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
//   numlock on|off      Num Lock at power-on (as the tool's --numlock); the first command only
//
// Key names: platform/pc/key_names.h. `#` at the start of a word begins a comment (a lone `#`
// after key, down or up is the character itself).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/key_names.h"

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
  Texts,
  NumLock
};

struct ScriptCommand {
  int line = 0;
  ScriptVerb verb = ScriptVerb::Wait;
  ScriptKey key;     // key, down, up
  std::string text;  // type: the line (UTF-8); shot: the file name
  int x = 0, y = 0;  // move, click
  int button = 0;    // press, release, click: 0 left, 1 right
  int wait_ms = 0;   // wait
  bool on = false;   // numlock
};

// Parses one line (without its line end); false with error "line N: <what>" when it is bad,
// `has` false when it holds no command. `first`: no command came before it.
bool ParseScriptLine(std::string_view line, int lineNumber, bool first, ScriptCommand& command,
                     bool& has, std::string& error);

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
