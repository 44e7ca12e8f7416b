// Standard error sent to /dev/null for a short while. The system libraries under SDL print
// their own complaints there while SDL looks for a display or a sound card that a machine
// does not have; the host reports such a lack itself, in one plain line (SDL_GetError keeps
// SDL's reason). Standard error is unbuffered, so nothing of ours is lost.
#pragma once

#include <fcntl.h>
#include <unistd.h>

class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};
