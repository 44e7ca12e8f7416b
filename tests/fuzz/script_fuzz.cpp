// The headless tool's scripts: any text is parsed into commands or refused with the number of
// its first bad line; the commands parsed are scheduled on a host.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static std::vector<ScriptCommand> commands;
  static std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ParseScript(text, commands, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  HeadlessHost host;
  ApplyScript(commands, host, nullptr);
  return 0;
}
