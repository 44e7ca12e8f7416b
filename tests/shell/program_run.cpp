#include "tests/shell/program_run.h"

#include <regex>

#include "hosts/headless/script.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "shell/program.h"

void WatchingHost::VideoModeChanged(uint8_t mode) {
  modes.push_back(mode);
  HeadlessHost::VideoModeChanged(mode);
}

void WatchingHost::ScreenChanged() {
  if (!pointerShown && vga.mode == 0x12) {
    if (MousePointerShown()) {
      pointerShown = true;
      screenAtFirstShow = ScreenNow();
    } else {
      ++changesWhileHidden;
    }
  }
  // Handing control back at once makes the machine announce the very next change as well.
  HostPumpEvents();
}

int ProgramRun::Run(const std::string& script, MachineOptions options) {
  options.directory = QUADRIVO_DIST_DIR;
  ResetMachine(host, options);
  // Probes are the script's shots, whose names end in ".png". A minute after the last line the
  // break key ends a program that is still running (exit code 255), whatever it waits for.
  std::string withShotNames =
      std::regex_replace(script, std::regex("(shot \\w+)"), "$1.png") + "\nwait 60000\nclose";
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(withShotNames, commands, error)) << error;
  ApplyScript(commands, host, [this](const std::string& file, const Screenshot&) {
    const std::string name = file.substr(0, file.size() - 4);
    auto probe = probes.find(name);
    ASSERT_NE(probe, probes.end()) << "no probe " << name;
    probe->second();
  });
  try {
    return RunProgram(ProgramBody);
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "the script ended while the program waited for input";
    return -1;
  }
}

std::vector<uint8_t> ScreenNow() { return {vga.pixels.begin(), vga.pixels.end()}; }

std::pair<int, int> FramedSquare() {
  std::pair<int, int> found{0, 0};
  int framed = 0;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (VgaPixel(40 * c + 1, 410 - 40 * r + 1) == 12) {
        found = {c, r};
        ++framed;
      }
    }
  }
  return framed == 1 ? found : std::pair<int, int>{0, 0};
}

std::vector<ToneRecord> TonesSince(const HeadlessHost& host, std::size_t count) {
  const auto& tones = host.Tones();
  if (count >= tones.size()) return {};
  return {tones.begin() + static_cast<std::ptrdiff_t>(count), tones.end()};
}
