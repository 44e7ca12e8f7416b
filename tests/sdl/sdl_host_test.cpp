// The SDL host in process: SDL's dummy video driver (asked for, so it counts as a display)
// and its disk audio driver, which writes the speaker's samples to a file.
#include "hosts/sdl/sdl_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/speaker.h"
#include "platform/pc/speaker_synthesis.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"
#include "platform/registers.h"
#include "shell/program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tone_analysis.h"

namespace {

namespace fs = std::filesystem;

// A window of 1400 x 1000 shows the screen at twice its size with bars of 60 and 20 pixels.
constexpr int kWindowW = 1400, kWindowH = 1000, kBarX = 60, kBarY = 20;
int WindowX(int x) { return kBarX + 2 * x; }
int WindowY(int y) { return kBarY + 2 * y; }

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audioFile_ = (dir_ / "speaker.raw").string();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile_.c_str(), 1);
    // The file-writing device sleeps this long a block, by default the block's 2.7 ms cut to
    // 2: a device a third faster than the clock, which no sound card is. A little slower
    // than the clock, it is fed as a sound card is.
    setenv("SDL_DISKAUDIODELAY", "3", 1);
  }
  TempFolder folder_{"sdl"};
  fs::path dir_ = folder_.Path();
  std::string audioFile_;
};

void SetVideoMode(uint8_t mode) {
  Registers r;
  r.ax = mode;  // AH 0: set mode
  VideoInterrupt(r);
}

// Opens the window at the letterboxed size and lets it present; the mouse driver's reset
// gives it the graphics mode's range, as the game's start-up does.
void OpenLetterboxedWindow(SdlHost& host) {
  SetVideoMode(0x12);
  ASSERT_TRUE(host.Window());
  Registers reset;
  MouseInterrupt(reset);
  SDL_SetWindowSize(host.Window(), kWindowW, kWindowH);
  WaitMilliseconds(40);
}

struct Picture {
  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  uint32_t At(int x, int y) const { return rgb[y * w + x]; }
};

Picture Presented(SdlHost& host) {
  Picture p;
  EXPECT_TRUE(host.ReadPresentedPixels(p.rgb, p.w, p.h));
  return p;
}

void PushMouseButton(Uint32 window, Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushMotion(Uint32 window, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = modifiers;
  SDL_PushEvent(&e);
}

void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

TEST_F(SdlHostTest, PresentsTheScreenScaledAndLetterboxedWithThePointerComposed) {
  SdlHost host;
  ResetMachine(host, MachineOptions{});
  EXPECT_FALSE(host.Window());
  SetVideoMode(0x12);
  ASSERT_TRUE(host.Window());
  std::fill(vga.pixels.begin(), vga.pixels.end(), 1);
  VgaPixelsChanged();
  for (int y = 50; y < 60; ++y)
    for (int x = 100; x < 110; ++x) VgaSetPixel(x, y, 14);
  VgaSetPixel(0, 0, 12);
  VgaSetPixel(639, 479, 9);
  WaitMilliseconds(40);

  // The dummy display (1024 x 768) has no room for twice the size.
  Picture p = Presented(host);
  ASSERT_EQ(p.w, 640);
  ASSERT_EQ(p.h, 480);
  EXPECT_EQ(p.At(100, 50), VgaColourRgb(14));
  EXPECT_EQ(p.At(639, 479), VgaColourRgb(9));

  SDL_SetWindowSize(host.Window(), kWindowW, kWindowH);
  WaitMilliseconds(40);
  p = Presented(host);
  ASSERT_EQ(p.w, kWindowW);
  ASSERT_EQ(p.h, kWindowH);
  struct Probe {
    int x, y;
    uint8_t colour;
  };
  for (const Probe& probe : {Probe{100, 50, 14}, Probe{109, 59, 14}, Probe{110, 50, 1},
                             Probe{99, 60, 1}, Probe{0, 0, 12}, Probe{639, 479, 9}})
    for (int d = 0; d < 4; ++d) {
      SCOPED_TRACE(testing::Message() << probe.x << "," << probe.y << " part " << d);
      EXPECT_EQ(p.At(WindowX(probe.x) + d % 2, WindowY(probe.y) + d / 2),
                VgaColourRgb(probe.colour));
    }
  for (const auto& [x, y] : {std::pair{kBarX - 1, 500}, std::pair{700, kBarY - 1},
                             std::pair{kWindowW - kBarX, 500}, std::pair{700, kWindowH - kBarY}})
    EXPECT_EQ(p.At(x, y), 0u) << x << "," << y;

  // The driver's pointer is composed over the picture, never written into the screen.
  Registers show;
  show.ax = 1;
  MouseInterrupt(show);
  WaitMilliseconds(40);
  p = Presented(host);
  int drawn = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const int x = mouseDriver.x + c, y = mouseDriver.y + r;
      const uint32_t want = VgaColourRgb(ComposePointerPixel(VgaPixel(x, y), r, c));
      EXPECT_EQ(p.At(WindowX(x) + 1, WindowY(y) + 1), want) << "pointer row " << r << " col " << c;
      EXPECT_EQ(VgaPixel(x, y), 1);
      drawn += want != VgaColourRgb(1);
    }
  EXPECT_GT(drawn, 20);
}

TEST_F(SdlHostTest, PresentsOnlyWhatChangedAndAtMostOnceARefresh) {
  SdlHost host;
  ResetMachine(host, MachineOptions{});
  OpenLetterboxedWindow(host);
  const uint64_t settled = host.PresentCount();
  for (int i = 0; i < 200; ++i) host.PumpEvents();
  WaitMilliseconds(60);
  EXPECT_EQ(host.PresentCount(), settled);

  const double start_ms = NowMs();
  for (int i = 0; NowMs() - start_ms < 200; ++i) {
    VgaSetPixel(5, 5, i % 2 ? 2 : 3);
    host.PumpEvents();
  }
  const uint64_t frames = host.PresentCount() - settled;
  EXPECT_GE(frames, 6u);
  EXPECT_LE(frames, 14u);  // 200 ms at 60 Hz is 12 frames
}

TEST_F(SdlHostTest, ClicksArriveInScreenPixelsAndKeysAsBiosCodes) {
  SdlHost host;
  ResetMachine(host, MachineOptions{});  // Num Lock on
  OpenLetterboxedWindow(host);
  const Uint32 window = SDL_GetWindowID(host.Window());

  PushMouseButton(window, SDL_BUTTON_LEFT, true, WindowX(100) + 1, WindowY(50) + 1);
  host.PumpEvents();
  EXPECT_EQ(mouseDriver.x, 100);
  EXPECT_EQ(mouseDriver.y, 50);
  EXPECT_EQ(mouseDriver.buttons, 1);
  EXPECT_EQ(mouseDriver.pressCount[0], 1);
  PushMouseButton(window, SDL_BUTTON_LEFT, false, WindowX(100), WindowY(50));
  host.PumpEvents();
  EXPECT_EQ(mouseDriver.buttons, 0);
  // In the bars: the nearest point of the screen.
  PushMouseButton(window, SDL_BUTTON_RIGHT, true, 10, 5);
  host.PumpEvents();
  EXPECT_EQ(mouseDriver.x, 0);
  EXPECT_EQ(mouseDriver.y, 0);
  EXPECT_EQ(mouseDriver.pressCount[1], 1);
  PushMouseButton(window, SDL_BUTTON_RIGHT, false, 10, 5);
  PushMouseButton(window, SDL_BUTTON_MIDDLE, true, kWindowW - 3, kWindowH - 2);
  host.PumpEvents();
  EXPECT_EQ(mouseDriver.x, 639);
  EXPECT_EQ(mouseDriver.y, 479);
  EXPECT_EQ(mouseDriver.pressCount[2], 1);
  PushMotion(window, WindowX(320), WindowY(200));
  host.PumpEvents();
  EXPECT_EQ(mouseDriver.x, 320);
  EXPECT_EQ(mouseDriver.y, 200);

  PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 13);
  // A printable key gives the character its text input brings, with the key's scan code.
  PushKey(true, SDL_SCANCODE_SEMICOLON, 0xF1);
  PushText("\xC3\xB1");  // ñ
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 0xA4);
  EXPECT_EQ(ReadPort60(), 0x27);
  PushKey(false, SDL_SCANCODE_SEMICOLON, 0xF1);
  host.PumpEvents();
  EXPECT_EQ(ReadPort60(), 0xA7);
  PushText("\xC3\xA9");  // é, typed with no key down
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 0x82);
  // The keypad's digit comes once, although the host types it as text as well.
  PushKey(true, SDL_SCANCODE_KP_7, SDLK_KP_7);
  PushText("7");
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), '7');
  EXPECT_FALSE(KeyWaiting());
  // With Ctrl held the key code names the character; text the host adds is not a key.
  PushKey(true, SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL);
  PushText("1");
  PushKey(true, SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 26);
  PushKey(true, SDL_SCANCODE_UP, SDLK_UP);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_EQ(ReadKeyCode(), 0x48);
}

TEST_F(SdlHostTest, AltEnterTogglesDesktopFullScreenWithTheScreenCentred) {
  SdlHost host;
  ResetMachine(host, MachineOptions{});
  OpenLetterboxedWindow(host);
  std::fill(vga.pixels.begin(), vga.pixels.end(), 1);
  VgaPixelsChanged();
  VgaSetPixel(0, 0, 15);
  VgaSetPixel(639, 479, 12);
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "to full screen" : "back to the window");
    PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    PushKey(false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    WaitMilliseconds(60);
    EXPECT_EQ((SDL_GetWindowFlags(host.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                  SDL_WINDOW_FULLSCREEN_DESKTOP,
              full);
    // Whatever size the window has now, the screen sits in its middle at a whole scale
    // (in full screen on the dummy display, 1024 x 768: once, with bars of 192 and 144).
    const Picture p = Presented(host);
    if (full) { EXPECT_EQ(p.w, 1024); }
    const int scale = std::min(p.w / 640, p.h / 480);
    const int left = (p.w - 640 * scale) / 2, top = (p.h - 480 * scale) / 2;
    EXPECT_EQ(p.At(left, top), VgaColourRgb(15));
    EXPECT_EQ(p.At(left + scale * 640 - 1, top + scale * 480 - 1), VgaColourRgb(12));
    if (left > 0) { EXPECT_EQ(p.At(left - 1, top), 0u); }
    EXPECT_FALSE(KeyWaiting());  // the Enter of Alt+Enter is the host's, not the game's
  }
}

SdlHost* runningHost = nullptr;
SDL_Event breakEvent;

void NoTickWork() {}

// Waits for keys for half a second (a tick handler keeps the waits short), then ends normally.
void BreakBody() {
  SetVideoMode(0x12);
  SetInterruptVector(0x1C, &NoTickWork);
  if (breakEvent.type == SDL_WINDOWEVENT)
    breakEvent.window.windowID = SDL_GetWindowID(runningHost->Window());
  SDL_PushEvent(&breakEvent);
  const double end_ms = NowMs() + 500;
  while (NowMs() < end_ms)
    if (KeyWaiting()) ReadKeyCode();
}

TEST_F(SdlHostTest, CtrlBreakAndClosingTheWindowEndTheProgramWith255) {
  SDL_Event ctrlBreak{}, quit{}, close{};
  ctrlBreak.type = SDL_KEYDOWN;
  ctrlBreak.key.keysym.scancode = SDL_SCANCODE_PAUSE;
  ctrlBreak.key.keysym.mod = KMOD_LCTRL;
  quit.type = SDL_QUIT;
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  for (const auto& [name, event] : {std::pair{"Ctrl-Break", ctrlBreak}, std::pair{"quit", quit},
                                    std::pair{"window closed", close}}) {
    SCOPED_TRACE(name);
    SdlHost host;
    runningHost = &host;
    breakEvent = event;
    ResetMachine(host, MachineOptions{});
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgram(&BreakBody), 255);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "^C\n");
  }
}

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST_F(SdlHostTest, ABeepSoundsAsAToneOfItsFrequencyAndLength) {
  double toneShortest_ms = 0, toneLongest_ms = 0;
  {
    SdlHost host;
    ASSERT_TRUE(host.SoundOpen());
    ResetMachine(host, MachineOptions{});
    WaitMilliseconds(60);  // the device is running
    // The tone lasts from ToneOn to ToneOff by the host clock; a busy machine may let the
    // wait run long, so the bounds of that time are taken around the calls.
    const double beforeOn_ms = NowMs();
    ToneOn(880);
    const double afterOn_ms = NowMs();
    WaitMilliseconds(30);
    const double beforeOff_ms = NowMs();
    ToneOff();
    toneShortest_ms = beforeOff_ms - afterOn_ms;
    toneLongest_ms = NowMs() - beforeOn_ms;
    WaitMilliseconds(30);
    host.Close();
  }
  const std::vector<int16_t> samples = ReadSamples(audioFile_);
  // The wave's start, its turns and its stop.
  const std::vector<Step> steps = FindSteps(samples, 1, static_cast<int>(samples.size()) - 2);
  ASSERT_GE(steps.size(), 10u) << "no sound in " << samples.size() << " samples";
  const double length_ms = (steps.back().at - steps.front().at) * 1000.0 / kSpeakerRate_hz;
  const double halfPeriod =
      (steps[steps.size() - 2].at - steps[1].at) / static_cast<double>(steps.size() - 3);
  // A quarter of a millisecond allows for each end's rounding to a sample and the timeline's
  // slow steering; a change applied when its buffer is filled would be off by a block.
  EXPECT_GE(length_ms, toneShortest_ms - 0.25);
  EXPECT_LE(length_ms, toneLongest_ms + 0.25);
  EXPECT_NEAR(kSpeakerRate_hz / (2 * halfPeriod), 880, 5);
  const auto peak = std::minmax_element(samples.begin(), samples.end());
  EXPECT_LE(std::max(-*peak.first, static_cast<int>(*peak.second)), 8000);  // a moderate volume
}

// Standard input is fed from a pipe for the line-input test.
class StandardInputFromPipe {
 public:
  explicit StandardInputFromPipe(const std::string& text, bool close) : saved_(dup(STDIN_FILENO)) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    dup2(fds[0], STDIN_FILENO);
    ::close(fds[0]);
    if (close) ::close(fds[1]);
    else writeEnd_ = fds[1];
  }
  ~StandardInputFromPipe() {
    dup2(saved_, STDIN_FILENO);
    ::close(saved_);
    if (writeEnd_ >= 0) ::close(writeEnd_);
  }

 private:
  int saved_;
  int writeEnd_ = -1;
};

TEST_F(SdlHostTest, LineInputReadsLinesThenEndsAtTheEndOfInputOrTheBreakKey) {
  {
    StandardInputFromPipe input("C:\\TP\\BGI\r\n\nlast", true);
    SdlHost host;
    std::string line;
    ASSERT_TRUE(host.ConsoleReadLine(line));
    EXPECT_EQ(line, "C:\\TP\\BGI\r");  // the console takes the line end off
    ASSERT_TRUE(host.ConsoleReadLine(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(host.ConsoleReadLine(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(host.ConsoleReadLine(line));
  }
  {
    // Nothing is typed (the pipe stays open); the terminal's Ctrl-C arrives as a quit event.
    StandardInputFromPipe input("", false);
    SdlHost host;
    ResetMachine(host, MachineOptions{});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::string line;
    EXPECT_FALSE(host.ConsoleReadLine(line));
    EXPECT_TRUE(BreakPending());
  }
}

TEST(SdlHostNoDisplay, WithoutADisplayTheGraphicsStartFailsWithErrorMinus2) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = 0;
  {
    SdlHost host;
    EXPECT_FALSE(host.DisplayAvailable());
    ResetMachine(host, MachineOptions{});
    code = RunProgram(ProgramBody);
    EXPECT_FALSE(host.Window());
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("Error Gr\xC3\xA1"
                     "fico: Archivos *.BGI o *.CHR no encontrados\nError -2\n"),
            std::string::npos)
      << out;
  EXPECT_NE(err.find("no display is available"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(SdlHostRules, OnlyTheFallbackDriversThatWereNotAskedForShowNothing) {
  struct Case {
    const char* driver;
    const char* requested;
    bool shows;
  };
  for (const Case& c : {Case{"x11", nullptr, true}, Case{"wayland", "wayland", true},
                        Case{"offscreen", nullptr, false}, Case{"dummy", nullptr, false},
                        Case{"offscreen", "offscreen", true}, Case{"dummy", "DUMMY", true},
                        Case{"offscreen", "x11", false}, Case{nullptr, nullptr, false}})
    EXPECT_EQ(DriverShowsWindows(c.driver, c.requested), c.shows)
        << (c.driver ? c.driver : "none") << " asked " << (c.requested ? c.requested : "none");
}

TEST(SdlHostRules, PointerPositionsAreBroughtOntoTheScreen) {
  struct Case {
    int x, y, wantX, wantY;
  };
  for (const Case& c : {Case{-5, -3, 0, 0}, Case{700, 500, 639, 479}, Case{100, 50, 100, 50},
                        Case{639, -1, 639, 0}}) {
    int x = c.x, y = c.y;
    ClampToScreen(x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

}  // namespace
