/*
 * Turns the bytes of a script into parsed commands through one sliding buffer, in which start_ to
 * end_ marks what has been read but not yet used. Fill adds bytes, ReadLine cuts lines out of
 * them, and CheckAll and Next parse those lines. The calls go in order: Open, CheckAll,
 * TakeNumLock, then StreamScript, whose event source pulls one command from Next on each call.
 */
#include "hosts/headless/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

ScriptFile::~ScriptFile() {
  if (fd_ >= 0) close(fd_);
}

bool ScriptFile::Open(const std::string& path, std::string& error) {
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  struct stat status {};
  if (fd_ < 0 || fstat(fd_, &status) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // A folder would read as nothing and pass for an empty script.
  if (S_ISDIR(status.st_mode)) {
    error = std::strerror(EISDIR);
    return false;
  }
  regular_ = S_ISREG(status.st_mode);
  return true;
}

bool ScriptFile::Fill(std::string& error) {
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  // Room for the longest line and its line end at most: a longer one is refused before this.
  if (end_ == buffer_.size()) buffer_.resize(std::min(buffer_.size() * 2, kLongestLine + 2));
  ssize_t got;
  do {
    got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    error = "line " + std::to_string(lineNumber_ + 1) + ": " + std::strerror(errno);
    return false;
  }
  // A last line without a line end may still be in the buffer, so ReadLine hands that out before
  // it reports the end.
  if (got == 0) atEnd_ = true;
  end_ += static_cast<std::size_t>(got);
  return true;
}

// False means the end or a failure, and only a filled error tells them apart, so the caller must
// pass it in empty.
bool ScriptFile::ReadLine(std::string& line, std::string& error) {
  std::size_t scanned = start_;
  for (;;) {
    const void* found = std::memchr(buffer_.data() + scanned, '\n', end_ - scanned);
    const std::size_t lineEnd = found ? static_cast<const char*>(found) - buffer_.data() : end_;
    if (lineEnd - start_ > kLongestLine) {
      error = "line " + std::to_string(lineNumber_ + 1) + ": longer than " +
              std::to_string(kLongestLine) + " bytes";
      return false;
    }
    if (found || (atEnd_ && lineEnd > start_)) {
      ++lineNumber_;
      line.assign(buffer_.data() + start_, lineEnd - start_);
      start_ = found ? lineEnd + 1 : lineEnd;
      return true;
    }
    if (atEnd_) return false;
    // With start_ 100 and end_ 150 this is 50; Fill moves start_ to 0, so the search resumes at
    // the first new byte.
    scanned = end_ - start_;  // where the search goes on once Fill has moved the bytes
    if (!Fill(error)) return false;
    scanned += start_;
  }
}

bool ScriptFile::CheckAll(std::string& error) {
  // A pipe cannot be rewound, so checking it here would use up the lines the run needs.
  if (!regular_) return true;
  std::string line;
  ScriptCommand command;
  bool has = false, first = true;
  error.clear();
  while (ReadLine(line, error)) {
    if (!ParseScriptLine(line, lineNumber_, first, command, has, error)) return false;
    first = first && !has;
  }
  if (!error.empty()) return false;
  if (lseek(fd_, 0, SEEK_SET) != 0) {
    error = std::strerror(errno);
    return false;
  }
  lineNumber_ = 0;
  start_ = end_ = 0;
  atEnd_ = false;
  return true;
}

bool ScriptFile::Next(ScriptCommand& command) {
  if (held_) {
    held_ = false;
    command = std::move(heldCommand_);
    return true;
  }
  std::string line, error;
  bool has = false;
  while (ReadLine(line, error)) {
    if (!ParseScriptLine(line, lineNumber_, !anyCommand_, command, has, error))
      throw ScriptBroken{error};
    if (has) {
      anyCommand_ = true;
      return true;
    }
  }
  if (!error.empty()) throw ScriptBroken{error};
  return false;
}

void ScriptFile::TakeNumLock(bool& on) {
  held_ = Next(heldCommand_);
  if (held_ && heldCommand_.verb == ScriptVerb::NumLock) {
    on = heldCommand_.on;
    // Next has set anyCommand_ by now, so a second numlock line is refused even though this one
    // was taken.
    held_ = false;
  }
}

void StreamScript(ScriptFile& file, HeadlessHost& host, ShotSink shots) {
  // Shared with the event source, which outlives this call, and keeps the waits gathered between
  // one command and the next. file is only referred to and must last as long as the source.
  auto scheduler = std::make_shared<ScriptScheduler>(host, std::move(shots));
  host.SetEventSource([&file, scheduler] {
    ScriptCommand command;
    if (!file.Next(command)) {
      scheduler->Finish();
      return false;
    }
    scheduler->Add(command);
    return true;
  });
}
