#include "hosts/sdl/display_loss.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

constexpr int kDisplayLostExitCode = 1;
constexpr char kDisplayLost[] = "quadrivo: the connection to the display was lost\n";
// Ends the program for a request the server refused, as Xlib's own handler does.
constexpr int kRefusedExitCode = 1;
// How long a refused request waits for the server's end before it counts as the program's fault.
constexpr int kClosingWait_ms = 500;

void WriteError(const std::string& text) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

// The server has closed its end of the connection, or does so within the wait.
bool ServerClosing(int fd) {
  pollfd closing{fd, POLLRDHUP, 0};
  return poll(&closing, 1, kClosingWait_ms) > 0 && (closing.revents & (POLLRDHUP | POLLHUP)) != 0;
}

}  // namespace

void EndForDisplayLoss() {
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, kDisplayLost, sizeof kDisplayLost - 1);
  _exit(kDisplayLostExitCode);
}

void EndForRefusedRequest(int fd, const char* what) {
  if (fd >= 0 && ServerClosing(fd)) EndForDisplayLoss();
  WriteError(std::string("quadrivo: the display refused a request") +
             (what && *what ? std::string(" (") + what + ")" : std::string()) + "\n");
  _exit(kRefusedExitCode);
}
