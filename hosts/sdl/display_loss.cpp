#include "hosts/sdl/display_loss.h"

#include <unistd.h>

namespace {

constexpr int kDisplayLostExitCode = 1;
constexpr char kDisplayLost[] = "quadrivo: the connection to the display was lost\n";

}  // namespace

void EndForDisplayLoss() {
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, kDisplayLost, sizeof kDisplayLost - 1);
  _exit(kDisplayLostExitCode);
}
