// Line input on the text screen: a line typed at the host's terminal, the break key and the
// end of input acting alike. It sits above the keyboard, whose break it takes.
#include <string>

#include "platform/pc/bus.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/timer.h"

namespace {

constexpr std::size_t kLineInputLimit = 80;

}  // namespace

std::string ConsoleReadLine() {
  PollPoint();
  if (BreakPending()) TakeBreak();
  std::string utf8;
  if (!HostConsoleReadLine(utf8)) TakeBreak();  // the end of input acts as Ctrl-Break
  if (BreakPending()) TakeBreak();              // Ctrl-Break while the line was typed
  NoteActivity();
  while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
  std::string line = Utf8ToCp437(utf8);
  if (line.size() > kLineInputLimit) line.resize(kLineInputLimit);
  return line;
}
