// A script file read as the run needs it, one line at a time, so that the tool's memory is
// bounded by the script's longest line and not by its size (a recording of a long session, or
// an endless input such as /dev/zero, read whole would fill the memory).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosts/headless/script.h"

// A script that turned out bad while the program ran (a pipe is read only once, so its lines
// are checked as they come): thrown out of the run, reported as a bad script.
struct ScriptBroken {
  std::string message;  // "line N: <what>"
};

class ScriptFile {
 public:
  // No line of a script needs more; a longer one, or input without a line end, is refused.
  static constexpr std::size_t kLongestLine = 16u << 20;

  ScriptFile() = default;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile();

  // Opens the file; false with the reason (errno's text) when it cannot be read.
  bool Open(const std::string& path, std::string& error);
  // Checks every line of a regular file and goes back to its start, so that a bad script is
  // refused before the program starts; a pipe or device is checked as it is read.
  bool CheckAll(std::string& error);
  // The next command, parsed; false at the end. A bad or unreadable line throws ScriptBroken.
  bool Next(ScriptCommand& command);
  // Reads the script's first command before the run: a `numlock` line sets `on` (the
  // machine's power-on state) and is taken; any other is kept for Next.
  void TakeNumLock(bool& on);

 private:
  bool ReadLine(std::string& line, std::string& error);  // false at the end or on an error
  bool Fill(std::string& error);

  int fd_ = -1;
  bool regular_ = false;
  int lineNumber_ = 0;
  bool anyCommand_ = false;
  bool held_ = false;  // `heldCommand_` is the next command, read ahead
  ScriptCommand heldCommand_;
  std::vector<char> buffer_ = std::vector<char>(64 * 1024);
  std::size_t start_ = 0, end_ = 0;  // the unread bytes in buffer_
  bool atEnd_ = false;
};

// Feeds the host from the file as it runs out of events: the file's commands go through the
// scheduler, a few at a time.
void StreamScript(ScriptFile& file, HeadlessHost& host, ShotSink shots);
