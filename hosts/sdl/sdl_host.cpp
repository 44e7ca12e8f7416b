// The SDL2 host: window and presenting, input events, idle waits, speaker and text screen.
#include "hosts/sdl/sdl_host.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <thread>

#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/quiet_stderr.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_window_icon.h"
#include "hosts/sdl/termination_signals.h"
#include "platform/pc/bus.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"

namespace {

constexpr uint8_t kGraphicsMode = 0x12;
constexpr int kDefaultScale = 2;
constexpr double kDefaultRefresh_hz = 60;
// A long busy wait still hands input over this often.
constexpr double kWaitSlice_ms = 10;
// The window system is asked for new events at most this often by a polling program.
constexpr double kPumpInterval_ms = 1;
// How often a line input looks for the break key while nothing is typed.
constexpr int kLinePoll_ms = 100;

// The mouse driver's numbers for the host's buttons; -1 for buttons it does not have.
int DriverButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The largest integer scale up to the default that fits on the display.
int WindowScale() {
  int scale = kDefaultScale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return scale;
  while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h))
    --scale;
  return scale;
}

// QUADRIVO_TRACE_PRESENT=FILE appends a line for every key that goes down and for every
// present, for tools/measuring/measure_figures.sh: "<ms of the system clock> key <SDL scan
// code>" and "<ms> present <frame checksum> <microseconds of this thread's processor time>".
// The game never sees it.
std::FILE* PresentTrace() {
  static std::FILE* file = [] {
    const char* name = SDL_getenv("QUADRIVO_TRACE_PRESENT");
    return name && *name ? std::fopen(name, "a") : nullptr;
  }();
  return file;
}

double SystemClock_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double ThreadCpu_us() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The picture a present shows: the colour indices, the colours and the pointer (FNV-1a).
uint64_t FrameChecksum(const std::array<uint32_t, 16>& colours) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (uint8_t p : vga.pixels) mix(p);
  for (uint32_t c : colours) mix(c);
  mix(MousePointerShown() ? 1 + mouseDriver.x * 1024 + mouseDriver.y : 0);
  mix(mouseDriver.generation);
  return h;
}

void WriteAll(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

bool DriverShowsWindows(const char* driver, const char* requestedDriver) {
  if (!driver) return false;
  const bool invisible =
      SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
  if (!invisible) return true;
  return requestedDriver && SDL_strcasecmp(requestedDriver, driver) == 0;
}

void ClampToScreen(int& x, int& y) {
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
}

SdlHost::SdlHost() : origin_(std::chrono::steady_clock::now()) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: crisp pixels
  // A 640 x 480 picture scaled by whole numbers needs no graphics card: the software renderer
  // on the window's own surface starts in a few milliseconds and keeps the process small,
  // where an OpenGL context (and SDL's accelerated window surface) loads a whole driver stack,
  // with a software rasterizer when there is no card. The environment can still ask for
  // another (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  {
    QuietStandardError quiet;  // a missing display is reported by DisplayAvailable
    videoReady_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  if (videoReady_) {
    EndOnDisplayLoss();
    numLockAtStart_ = (SDL_GetModState() & KMOD_NUM) != 0;
  } else {
    videoError_ = SDL_GetError();
    // Still wanted: the terminal's Ctrl-C and a termination request arrive as SDL events.
    SDL_Init(SDL_INIT_EVENTS);
  }
  // The speaker is opened once the first screen is shown (or at the first tone): finding out
  // that a machine has no sound card can take the sound library a tenth of a second.
}

void SdlHost::OpenSpeaker() {
  if (!speakerPending_) return;
  speakerPending_ = false;
  soundOpen_ = OpenSdlSpeaker(origin_);
}

bool SdlHost::SoundOpen() {
  OpenSpeaker();
  return soundOpen_;
}

SdlHost::~SdlHost() { Close(); }

void SdlHost::Close() {
  if (closed_) return;
  closed_ = true;
  CloseSdlSpeaker(!closeRequested_);
  CloseWindow();
  SDL_Quit();
}

double SdlHost::NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_)
      .count();
}

// ---- The display ----

bool SdlHost::DisplayAvailable() {
  if (!videoReady_) {
    ReportNoDisplay(videoError_);
    return false;
  }
  if (!DriverShowsWindows(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
    ReportNoDisplay("DISPLAY is not set or cannot be opened");
    return false;
  }
  return true;
}

void SdlHost::ReportNoDisplay(const std::string& why) {
  if (noDisplayReported_) return;
  noDisplayReported_ = true;
  ErrorOutput("quadrivo: no display is available (" + why +
              "), so the game cannot open its window\n");
}

void SdlHost::VideoModeChanged(uint8_t mode) {
  if (mode == kGraphicsMode) {
    if (!window_ && videoReady_) OpenWindow();
  } else {
    CloseWindow();
  }
}

void SdlHost::OpenWindow() {
  const int scale = WindowScale();
  window_ = SDL_CreateWindow("Quadrivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_) {
    SetWindowIcon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_) {
    // In the window's own format when that is 32-bit RGB, so that the scaled copy onto the
    // window is the library's plain nearest-neighbour stretch rather than its converting blit
    // (five times the work). Either format takes the colours as written (0xFFRRGGBB).
    Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
  }
  if (!texture_) {
    ErrorOutput(std::string("quadrivo: cannot open the game window: ") + SDL_GetError() + "\n");
    CloseWindow();
    return;
  }
  // Whole multiples of the screen's size, the rest of the window black around it.
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);  // the mouse driver's pointer is drawn instead
  SDL_DisplayMode display;
  const int index = SDL_GetWindowDisplayIndex(window_);
  frame_ms_ = 1000.0 / kDefaultRefresh_hz;
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &display) == 0 && display.refresh_rate > 0)
    frame_ms_ = 1000.0 / display.refresh_rate;
  SDL_StartTextInput();
  presented_ = false;
  redrawNeeded_ = true;
}

void SdlHost::CloseWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  presented_ = false;
}

void SdlHost::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawNeeded_ = true;
}

// Presenting is driven by the change counters; the mark adds nothing they do not say.
void SdlHost::ScreenChanged() {}

bool SdlHost::ScreenDirty() const {
  if (!texture_) return false;
  if (redrawNeeded_ || !presented_) return true;
  if (vga.generation != presentedVga_ || mouseDriver.generation != presentedPointer_) return true;
  return MousePointerShown() && (mouseDriver.x != presentedX_ || mouseDriver.y != presentedY_);
}

double SdlHost::NextPresentMs() const { return lastPresent_ms_ + frame_ms_; }

void SdlHost::PresentIfDue() {
  if (ScreenDirty() && NowMs() >= NextPresentMs()) Present();
}

// The colour indices through the palette into the texture, the pointer composed over them.
void SdlHost::Present() {
  const double cpuStart_us = PresentTrace() ? ThreadCpu_us() : 0;
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) != 0) return;
  std::array<uint32_t, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | VgaColourRgb(static_cast<uint8_t>(i));
  auto row = [&](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
  };
  for (int y = 0; y < kScreenHeight; ++y) {
    uint32_t* out = row(y);
    const uint8_t* in = &vga.pixels[y * kScreenWidth];
    for (int x = 0; x < kScreenWidth; ++x) out[x] = colours[in[x] & 15];
  }
  if (MousePointerShown()) {
    const int left = mouseDriver.x - mouseDriver.hotX, top = mouseDriver.y - mouseDriver.hotY;
    for (int r = 0; r < 16; ++r) {
      const int y = top + r;
      if (y < 0 || y >= kScreenHeight) continue;
      for (int c = 0; c < 16; ++c) {
        const int x = left + c;
        if (x < 0 || x >= kScreenWidth) continue;
        row(y)[x] = colours[ComposePointerPixel(VgaPixel(x, y), r, c) & 15];
      }
    }
  }
  SDL_UnlockTexture(texture_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  presented_ = true;
  ++presentCount_;
  redrawNeeded_ = false;
  presentedVga_ = vga.generation;
  presentedPointer_ = mouseDriver.generation;
  presentedX_ = mouseDriver.x;
  presentedY_ = mouseDriver.y;
  lastPresent_ms_ = NowMs();
  if (std::FILE* trace = PresentTrace()) {
    const double cpu_us = ThreadCpu_us() - cpuStart_us;
    std::fprintf(trace, "%.3f present %016llx %.0f\n", SystemClock_ms(),
                 static_cast<unsigned long long>(FrameChecksum(colours)), cpu_us);
    std::fflush(trace);
  }
}

bool SdlHost::ReadPresentedPixels(std::vector<uint32_t>& rgb, int& width, int& height) {
  if (!presented_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  // Read the whole window, black bars included: the scaling is lifted for the read only.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  rgb.assign(static_cast<std::size_t>(width) * height, 0);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, rgb.data(),
                                         width * 4) == 0;
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  for (uint32_t& p : rgb) p &= 0xFFFFFF;
  return read;
}

// ---- Input ----

bool SdlHost::DrainEvents() {
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    HandleEvent(e);
    any = true;
  }
  return any;
}

void SdlHost::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window closed, or a termination signal
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
      else redrawNeeded_ = true;  // exposed, resized, shown: the picture must be put back
      break;
    case SDL_KEYDOWN:
      if (std::FILE* trace = PresentTrace()) {
        std::fprintf(trace, "%.3f key %d\n", SystemClock_ms(),
                     static_cast<int>(e.key.keysym.scancode));
        std::fflush(trace);
      }
      HandleKeyDown(e.key);
      break;
    case SDL_KEYUP: {
      if (textKey_.active && textKey_.scancode == e.key.keysym.scancode) textKey_ = TextKey{};
      if (const uint8_t sc = PcScanCode(e.key.keysym.scancode)) KeyWentUp(sc);
      break;
    }
    case SDL_TEXTINPUT: HandleText(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (window_) MovePointer(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!window_) break;
      MovePointer(e.button.x, e.button.y);
      const int button = DriverButton(e.button.button);
      if (button >= 0) MouseButtonChanged(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    default: break;
  }
}

void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& e) {
  const SdlKeyDown k = TranslateKeyDown(e.keysym.scancode, e.keysym.sym, e.keysym.mod);
  textKey_ = TextKey{};
  switch (k.action) {
    case SdlKeyAction::Ignore: break;
    case SdlKeyAction::Break: BreakPressed(); break;
    case SdlKeyAction::ToggleFullScreen:
      if (window_ && !e.repeat) ToggleFullScreen();
      break;
    case SdlKeyAction::AwaitText:
      textKey_ = TextKey{true, e.keysym.scancode, k.key.scanCode, false};
      break;
    case SdlKeyAction::Deliver:
      KeyWentDown(k.key);
      if (k.textFollows) textKey_ = TextKey{true, e.keysym.scancode, 0, true};
      break;
  }
}

// Text that follows a key's going down is that key's character; text with no key before it
// (typed through an input method, or by a tool) comes without a scan code.
void SdlHost::HandleText(const char* utf8) {
  const TextKey key = textKey_;
  textKey_ = TextKey{};
  if (key.active && key.swallow) return;
  for (const HostKey& k : TextInputKeys(utf8, key.active ? key.scanCode : 0)) KeyWentDown(k);
}

void SdlHost::MovePointer(int x, int y) {
  ClampToScreen(x, y);
  MousePointerMoved(x, y);
}

// ---- Waiting ----

// A program that polls calls this many times in a row (each pass of the main loop reads the
// keyboard and the mouse several times, and every tick starts such a run again). Asking the
// window system for new events costs more than the rest of a poll, so it is asked at most once
// a millisecond; events it has already delivered are handed over at every call.
void SdlHost::PumpEvents() {
  NoteTerminationSignal();
  const double now_ms = NowMs();
  if (now_ms - lastPump_ms_ >= kPumpInterval_ms) {
    SDL_PumpEvents();
    lastPump_ms_ = now_ms;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(e);
  PresentIfDue();
}

void SdlHost::RequestClose() {
  closeRequested_ = true;
  CloseRequested();
}

// A signal that came before SDL's events could carry it is seen here.
void SdlHost::NoteTerminationSignal() {
  if (TerminationSignalled()) RequestClose();
}

void SdlHost::WaitForInput(double deadline_ms) {
  NoteTerminationSignal();
  PresentIfDue();
  if (DrainEvents()) return;
  if (speakerPending_ && !ScreenDirty()) {
    OpenSpeaker();
    if (DrainEvents()) return;
  }
  for (;;) {
    const double now_ms = NowMs();
    if (now_ms >= deadline_ms) return;
    double wake_ms = deadline_ms;
    if (ScreenDirty()) wake_ms = std::min(wake_ms, NextPresentMs());
    const int timeout_ms =
        std::isinf(wake_ms) ? -1 : std::max(1, static_cast<int>(std::ceil(wake_ms - now_ms)));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout_ms)) {
      HandleEvent(e);
      DrainEvents();
      PresentIfDue();
      return;
    }
    PresentIfDue();
  }
}

void SdlHost::WaitUntil(double time_ms) {
  for (;;) {
    PumpEvents();
    const double now_ms = NowMs();
    if (now_ms >= time_ms || ProgramEndRequested()) return;
    double wake_ms = std::min(time_ms, now_ms + kWaitSlice_ms);
    if (ScreenDirty()) wake_ms = std::min(wake_ms, NextPresentMs());
    std::this_thread::sleep_until(origin_ + std::chrono::duration<double, std::milli>(wake_ms));
  }
}

// ---- Speaker ----

void SdlHost::ToneChanged(uint32_t frequency_hz) {
  OpenSpeaker();
  SdlSpeakerToneChanged(NowMs(), frequency_hz);
}

// ---- Text screen ----

void SdlHost::ConsoleOutput(std::string_view utf8) { WriteAll(stdout, utf8); }

void SdlHost::ErrorOutput(std::string_view utf8) { WriteAll(stderr, utf8); }

// Standard input is read without blocking for long, so that the break key and a termination
// signal end a line input at once.
bool SdlHost::ConsoleReadLine(std::string& utf8) {
  for (;;) {
    switch (stdinLines_.Take(utf8)) {
      case StdinLines::Next::Line: return true;
      case StdinLines::Next::Ended: return false;
      case StdinLines::Next::None: break;
    }
    DrainEvents();
    NoteTerminationSignal();
    if (BreakPending()) return false;
    pollfd waits[2]{{STDIN_FILENO, POLLIN, 0}, {TerminationSignalDescriptor(), POLLIN, 0}};
    const int ready = poll(waits, 2, kLinePoll_ms);
    if (ready < 0) {
      if (errno != EINTR) stdinLines_.End();
      continue;
    }
    if (waits[0].revents == 0) continue;
    char bytes[512];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) stdinLines_.Append(std::string_view(bytes, static_cast<std::size_t>(n)));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) stdinLines_.End();
  }
}
