// Runs of the real program. Kept apart so that tests of small bodies link without it.
#include <utility>

#include "shell/program.h"
#include "tests/support/script_run.h"

RunResult RunScript(std::string_view scriptText, MachineOptions options) {
  return RunBodyScript(ProgramBody, scriptText, std::move(options));
}
