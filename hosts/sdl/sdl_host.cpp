// The SDL2 host: window and presenting, input events, idle waits, speaker and text screen.
#include "hosts/sdl/sdl_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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
#include "hosts/sdl/wayland_connection.h"
#include "hosts/sdl/window_fit.h"
#include "platform/pc/bus.h"
#include "platform/pc/frame.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"

namespace {

constexpr uint8_t kGraphicsMode = 0x12;
constexpr int kDefaultScale = 2;
// The exit code when the game's window cannot be shown, as when there is no display.
constexpr int kNoWindowExitCode = 1;
constexpr double kDefaultRefresh_hz = 60;
// The window's first picture waits for the program's first wait (its start-up done, the
// pointer in its shape) at most this long.
constexpr double kFirstPictureWait_ms = 100;
// A pointer that has not moved for this long is at rest: the cursor is put back on the frame's
// grid (server_pointer.h) then, not at every move.
constexpr double kCursorSettle_ms = 50;
// The window system's cursors are 32-bit ARGB, opaque where they show a colour.
constexpr PixelLayout kCursorLayout{16, 8, 0, 0xFF000000u};
// A long busy wait still hands input over this often.
constexpr double kWaitSlice_ms = 10;
// The window system is asked for new events at most this often by a polling program.
constexpr double kPumpInterval_ms = 1;
// SDL is asked to read the window's connection at least this often even when nothing came: it
// settles a focus change a moment after the event.
constexpr double kQuietPumpInterval_ms = 50;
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

// The largest integer scale up to the default that fits on the display, before the window has
// a frame.
int WindowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return kDefaultScale;
  return ScaleToFit(usable.w, usable.h, FrameBorders{}, kDefaultScale);
}

// The picture's place in a window of width x height: the largest whole scale that fits (at
// least 1), centred, the rest black.
struct Letterbox {
  int scale = 1, left = 0, top = 0;
};
Letterbox LetterboxFor(int width, int height) {
  Letterbox box;
  box.scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  box.left = std::max(0, (width - kScreenWidth * box.scale) / 2);
  box.top = std::max(0, (height - kScreenHeight * box.scale) / 2);
  return box;
}

// Window events after which the window's picture must be put back whole, at the size the window
// may have now (an exposure also comes when the window grew, or a window manager's full screen
// came, where SDL had already reported the size it asked for).
bool LosesPicture(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
  }
}

// The player's input: it comes in a rhythm while the pointer moves or a key repeats.
bool IsPlayerInput(Uint32 eventType) {
  switch (eventType) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return true;
    default: return false;
  }
}

// The frame's layout for a surface whose pixels are 32-bit RGB of 8 bits a component; false
// for any other.
bool LayoutOf(const SDL_PixelFormat& format, PixelLayout& layout) {
  if (format.BytesPerPixel != 4 || format.Rloss || format.Gloss || format.Bloss) return false;
  layout = PixelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
  return true;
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
  // A 640 x 480 picture scaled by whole numbers needs no graphics card: the host draws it on
  // the window's own surface, which starts in a few milliseconds, keeps the process small and
  // sends the window system only the rectangles that changed, where an OpenGL context (behind
  // SDL's accelerated window surface) loads a whole driver stack, with a software rasterizer
  // when there is no card. The environment can still ask for it (SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A board game waits for its players for hours: the desktop's screen saver and screen lock
  // go on as with any other window (SDL would hold them off while the window is open).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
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

double SdlHost::RealMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_)
      .count();
}

// While a session is recorded the program's clock is the recording's timeline, which real time
// catches up with in the program's waits.
double SdlHost::NowMs() { return recording_ ? recording_->Timeline().NowMs() : RealMs(); }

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
    if (!window_ && videoReady_ && !windowFailed_) OpenWindow();
  } else {
    CloseWindow();
  }
}

void SdlHost::OpenWindow() {
  const int scale = WindowScale();
  // Set up hidden and shown once ready: a shown window would be moved and raised again by its
  // minimum size.
  window_ = SDL_CreateWindow("Quadrivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_ || !ShowNewWindow()) {
    EndForWantOfWindow();
    return;
  }
  FitToDesktop();
  presented_ = false;
  programWaited_ = false;
  opened_ms_ = RealMs();
  redrawNeeded_ = true;
}

// The new window's icon, limits, pointer and refresh, then shown; false when it has no picture.
bool SdlHost::ShowNewWindow() {
  SetWindowIcon(window_);
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  SDL_ShowCursor(SDL_DISABLE);  // the mouse driver's pointer is drawn instead
  SDL_DisplayMode display;
  const int index = SDL_GetWindowDisplayIndex(window_);
  pacing_.SetRefresh(1000.0 / kDefaultRefresh_hz);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &display) == 0 && display.refresh_rate > 0)
    pacing_.SetRefresh(1000.0 / display.refresh_rate);
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  sink_ = MakePictureSink(window_);
  return sink_ != nullptr;
}

// A window manager has framed the window as it was shown: where the framed window does not fit
// the desktop's usable area, it takes the largest scale that does.
void SdlHost::FitToDesktop() {
  const int index = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect usable;
  if (index < 0 || SDL_GetDisplayUsableBounds(index, &usable) != 0) return;
  int width = 0, height = 0;
  sink_->Size(width, height);
  const int scale = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  const int fitting = ScaleToFit(usable.w, usable.h, sink_->Borders(), scale);
  if (fitting >= scale) return;
  SDL_SetWindowSize(window_, kScreenWidth * fitting, kScreenHeight * fitting);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(index),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(index));
  sink_->WindowChanged();
}

// The window, its surface or its picture cannot be had: a game nobody can see ends at once, as
// it does without a display, rather than running on with no window.
void SdlHost::EndForWantOfWindow() {
  std::string why = SDL_GetError();
  if (why.empty()) why = "the window system gave no reason";
  ErrorOutput("quadrivo: cannot open the game window: " + why + "\n");
  CloseWindow();
  windowFailed_ = true;
  if (!ProgramEndRequested()) RequestProgramEnd(kNoWindowExitCode, "");
}

void SdlHost::CloseWindow() {
  serverPointer_.Clear();  // before the window goes
  ShowPointerInFrame(true);
  pointerInWindow_ = false;
  sink_.reset();
  if (shadow_) SDL_FreeSurface(shadow_);
  if (window_) SDL_DestroyWindow(window_);
  shadow_ = nullptr;
  window_ = nullptr;
  presented_ = false;
}

void SdlHost::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  sink_->WindowChanged();
  redrawNeeded_ = true;
}

// Presenting is driven by the change counters; the mark adds nothing they do not say.
void SdlHost::ScreenChanged() {}

bool SdlHost::ScreenDirty() const {
  if (!window_) return false;
  return redrawNeeded_ || !presented_ || FrameDamaged() || cursorStale_ ||
         (serverPointer_.Shown() && mouseDriver.generation != cursorGeneration_);
}

double SdlHost::NextPresentMs() const {
  if (!presented_ && !programWaited_) return opened_ms_ + kFirstPictureWait_ms;
  return pacing_.DueMs();
}

void SdlHost::PresentIfDue() {
  SettleCursor();
  if (ScreenDirty() && RealMs() >= NextPresentMs()) Present();
}

// The program sleeps until wake_ms (or input): what it drew goes out now when nothing is
// expected to change it before its refresh.
void SdlHost::PresentAheadIfIdleUntil(double wake_ms) {
  if (presented_ && ScreenDirty() && pacing_.MayGoAhead(RealMs(), wake_ms)) Present();
}

void SdlHost::ProgramWaits() {
  programWaited_ = true;
  PresentIfDue();
}

// The frame's damage, scaled and letterboxed, onto the window's surface, and only those
// rectangles to the window system; everything after a resize, an exposure or a new surface.
void SdlHost::Present() {
  if (observer_) observer_->PresentStarts();
  SDL_Surface* surface = WindowSurface();
  if (!surface) {
    EndForWantOfWindow();
    return;
  }
  // SDL's own surface keeps the size SDL asked for, which a full screen that nobody carried
  // out leaves larger than the window: the picture goes in the part the window shows.
  int width = 0, height = 0;
  sink_->Size(width, height);
  width = std::min(width, surface->w);
  height = std::min(height, surface->h);
  PlacePointer(width, height);
  const FrameDamage damage = TakeFrameDamage();
  const bool whole = damage.whole || redrawNeeded_ || !presented_ || surface != presentedSurface_ ||
                     width != presentedWidth_ || height != presentedHeight_;
  if (whole) {
    DrawFrame(surface, width, height, {FrameRect{0, 0, kScreenWidth, kScreenHeight}}, true);
    SendRects({SDL_Rect{0, 0, surface->w, surface->h}});
  } else if (!damage.rects.empty()) {
    SendRects(DrawFrame(surface, width, height, damage.rects, false));
  }
  presented_ = true;
  ++presentCount_;
  redrawNeeded_ = false;
  presentedSurface_ = surface;
  presentedWidth_ = width;
  presentedHeight_ = height;
  pacing_.Presented(RealMs());
  if (observer_) observer_->Presented();
}

// Composes the areas at the scale of a window of width x height (the surface's top left); the
// bars around the picture are cleared first when clear is set. Returns the window's rectangles
// that were drawn.
std::vector<SDL_Rect> SdlHost::DrawFrame(SDL_Surface* surface, int width, int height,
                                         const std::vector<FrameRect>& areas, bool clear) {
  const Letterbox box = LetterboxFor(width, height);
  PixelLayout layout;
  SDL_Surface* target = surface;
  if (!LayoutOf(*surface->format, layout)) target = Shadow(surface->w, surface->h, layout);
  std::vector<SDL_Rect> drawn;
  if (!target) return drawn;
  if (clear) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return drawn;
  const std::array<uint32_t, 16> colours = FrameColours(layout);
  const std::ptrdiff_t pitch = target->pitch / 4;
  for (FrameRect area : areas) {
    // Only what fits a window smaller than the picture.
    area.width = std::min(area.width, (width - box.left) / box.scale - area.left);
    area.height = std::min(area.height, (height - box.top) / box.scale - area.top);
    if (area.width <= 0 || area.height <= 0) continue;
    const SDL_Rect rect{box.left + area.left * box.scale, box.top + area.top * box.scale,
                        area.width * box.scale, area.height * box.scale};
    uint32_t* out = static_cast<uint32_t*>(target->pixels) + rect.y * pitch + rect.x;
    ComposeFrameArea(area, box.scale, colours, out, pitch);
    drawn.push_back(rect);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) {
    if (clear) SDL_BlitSurface(target, nullptr, surface, nullptr);
    else
      for (SDL_Rect rect : drawn) SDL_BlitSurface(target, &rect, surface, &rect);
  }
  return drawn;
}

// The picture of the window's size, to be drawn.
SDL_Surface* SdlHost::WindowSurface() {
  int width = 0, height = 0;
  sink_->Size(width, height);
  return sink_->Surface(width, height);
}

void SdlHost::SendRects(const std::vector<SDL_Rect>& rects) { sink_->Send(rects); }

// A window surface in another format is drawn through a 32-bit copy of its size.
SDL_Surface* SdlHost::Shadow(int width, int height, PixelLayout& layout) {
  if (shadow_ && (shadow_->w != width || shadow_->h != height)) {
    SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
  }
  if (!shadow_)
    shadow_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (shadow_) LayoutOf(*shadow_->format, layout);
  return shadow_;
}

bool SdlHost::ReadPresentedPixels(std::vector<uint32_t>& rgb, int& width, int& height) {
  SDL_Surface* surface = sink_ ? sink_->Current() : nullptr;
  if (!presented_ || !surface) return false;
  width = surface->w;
  height = surface->h;
  rgb.assign(static_cast<std::size_t>(width) * height, 0);
  const bool read =
      SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_ARGB8888, rgb.data(), width * 4) == 0;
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

// What the window system sent, read only when it sent something: asking SDL to read costs
// several calls to the system even when nothing came.
bool SdlHost::TakeEvents(bool arrived) {
  if (!sink_) return DrainEvents();
  if (arrived || sink_->EventsPending()) SDL_PumpEvents();
  bool any = false;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(e);
    any = true;
  }
  return any;
}

// Waits at most timeout_ms (-1: no limit) for events and hands them over; false when none
// came. A termination signal counts as one.
bool SdlHost::AwaitEvents(int timeout_ms) {
  if (!sink_) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeout_ms)) return false;
    HandleEvent(e);
    DrainEvents();
    return true;
  }
  const bool any = TakeEvents(sink_->WaitForEvents(timeout_ms, TerminationSignalDescriptor()));
  if (!TerminationSignalled()) return any;
  NoteTerminationSignal();
  return true;
}

void SdlHost::HandleEvent(const SDL_Event& e) {
  if (IsPlayerInput(e.type)) pacing_.InputArrived(RealMs());
  switch (e.type) {
    case SDL_QUIT:  // the window closed, a termination signal, or the compositor gone
      if (window_ && WaylandConnectionLost(window_)) EndForDisplayLoss();
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestClose();
      else if (LosesPicture(e.window.event)) {
        redrawNeeded_ = true;
        if (sink_) sink_->WindowChanged();
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointerInWindow_ = false;  // the frame shows the driver's pointer where it was left
        FollowPointer();
      }
      break;
    case SDL_KEYDOWN:
      if (observer_) observer_->KeyWentDown(e.key.keysym.scancode);
      HandleKeyDown(e.key);
      break;
    case SDL_KEYUP: {
      if (textKey_.active && textKey_.scancode == e.key.keysym.scancode) textKey_ = TextKey{};
      if (const uint8_t sc = PcScanCode(e.key.keysym.scancode)) GiveKeyUp(sc);
      break;
    }
    case SDL_TEXTINPUT: HandleText(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (!window_) break;
      pointerInWindow_ = true;
      MovePointer(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!window_) break;
      MovePointer(e.button.x, e.button.y);
      const int button = DriverButton(e.button.button);
      if (button >= 0) GiveButton(button, e.type == SDL_MOUSEBUTTONDOWN);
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
    case SdlKeyAction::Break: GiveBreak(); break;
    case SdlKeyAction::ToggleFullScreen:
      if (window_ && !e.repeat) ToggleFullScreen();
      break;
    case SdlKeyAction::AwaitText:
      textKey_ = TextKey{true, e.keysym.scancode, k.key.scanCode, false};
      break;
    case SdlKeyAction::Deliver:
      GiveKeyDown(k.key);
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
  for (const HostKey& k : TextInputKeys(utf8, key.active ? key.scanCode : 0)) GiveKeyDown(k);
}

// From the window's pixels to the screen's, through the letterbox the picture is drawn in.
void SdlHost::MovePointer(int x, int y) {
  pointerWindowX_ = x;
  pointerWindowY_ = y;
  int width = 0, height = 0;
  sink_->Size(width, height);
  const Letterbox box = LetterboxFor(width, height);
  x = (x - box.left) / box.scale;
  y = (y - box.top) / box.scale;
  ClampToScreen(x, y);
  GivePointer(x, y);
  FollowPointer();
}

// ---- The pointer: the window system's cursor where it is exact ----

// Can the window system's cursor show the driver's pointer exactly? Where the driver's pointer
// stands where the player's is (not held by a range, nor moved by the program, nor left behind
// as the player's pointer left the window), shown, inverting nothing and whole on the screen.
// The offsets say where in its pixel's block of window pixels the player's pointer is.
bool SdlHost::CursorFits(int width, int height, PointerPicture& picture, int& offsetX,
                         int& offsetY) const {
  if (!sink_ || !sink_->CursorExact() || !pointerInWindow_ || !PointerAsPicture(picture))
    return false;
  const Letterbox box = LetterboxFor(width, height);
  const int x = pointerWindowX_ - box.left, y = pointerWindowY_ - box.top;
  if (x < 0 || y < 0 || x / box.scale != picture.x || y / box.scale != picture.y) return false;
  offsetX = x % box.scale;
  offsetY = y % box.scale;
  return true;
}

// After the player's pointer moved: a change to or from the cursor waits for the next picture,
// which goes with it. A cursor that has come off the grid within its pixel's block (the player's
// pointer moved to another window pixel of it) is put back once the pointer is at rest: a new
// cursor at every move would cost the window system a request and a drawing of its own each
// time, and while it moves the cursor is where the player's pointer is.
void SdlHost::FollowPointer() {
  if (!window_ || !presented_) return;
  int width = 0, height = 0;
  sink_->Size(width, height);
  PointerPicture picture;
  int offsetX = 0, offsetY = 0;
  const bool fits = CursorFits(width, height, picture, offsetX, offsetY);
  if (fits != serverPointer_.Shown()) cursorStale_ = true;
  else if (fits) {
    cursorGeneration_ = mouseDriver.generation;
    const bool onGrid = offsetX == serverPointer_.OffsetX() && offsetY == serverPointer_.OffsetY();
    cursorSettle_ms_ = onGrid ? 0 : RealMs() + kCursorSettle_ms;
  }
}

// The cursor put on the grid where the player's pointer came to rest.
void SdlHost::SettleCursor() {
  if (cursorSettle_ms_ == 0 || RealMs() < cursorSettle_ms_) return;
  cursorSettle_ms_ = 0;
  if (window_ && serverPointer_.Shown()) cursorStale_ = true;  // the next picture places it
}

// Before a picture: the cursor shows the pointer where it fits, else the frame composes it.
void SdlHost::PlacePointer(int width, int height) {
  cursorStale_ = false;
  cursorSettle_ms_ = 0;
  PointerPicture picture;
  int offsetX = 0, offsetY = 0;
  bool byCursor = CursorFits(width, height, picture, offsetX, offsetY);
  if (byCursor)
    byCursor = serverPointer_.Show(picture, FrameColours(kCursorLayout),
                                   LetterboxFor(width, height).scale, offsetX, offsetY);
  else serverPointer_.Hide();
  cursorGeneration_ = mouseDriver.generation;
  ShowPointerInFrame(!byCursor);
}

// ---- Waiting ----

// A program that polls calls this many times in a row (each pass of the main loop reads the
// keyboard and the mouse several times, and every tick starts such a run again). Asking the
// window system for new events costs more than the rest of a poll, so it is asked at most once
// a millisecond, and SDL reads (a dozen calls to the system) only when something came or now
// and then; events already delivered are handed over at every call.
void SdlHost::PumpEvents() {
  NoteTerminationSignal();
  const double now_ms = RealMs();
  if (now_ms - lastPump_ms_ >= kPumpInterval_ms) {
    if (!sink_ || now_ms - lastSdlPump_ms_ >= kQuietPumpInterval_ms || sink_->EventsPending()) {
      SDL_PumpEvents();
      lastSdlPump_ms_ = now_ms;
    }
    lastPump_ms_ = now_ms;
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(e);
  PresentIfDue();
}

void SdlHost::RequestClose() {
  if (closeRequested_ && recording_) return;  // one close ends the recording
  closeRequested_ = true;
  GiveClose();
}

// A signal that came before SDL's events could carry it is seen here.
void SdlHost::NoteTerminationSignal() {
  if (TerminationSignalled()) RequestClose();
}

void SdlHost::WaitForInput(double deadline_ms) {
  NoteTerminationSignal();
  ProgramWaits();
  if (recording_) {
    recording_->Timeline().WaitForInput(*this, deadline_ms);
    return;
  }
  if (TakeEvents()) return;
  if (speakerPending_ && !ScreenDirty()) {
    OpenSpeaker();
    if (TakeEvents()) return;
  }
  for (;;) {
    const double now_ms = RealMs();
    if (now_ms >= deadline_ms) return;
    PresentAheadIfIdleUntil(deadline_ms);
    double wake_ms = deadline_ms;
    if (ScreenDirty()) wake_ms = std::min(wake_ms, NextPresentMs());
    if (cursorSettle_ms_ > 0) wake_ms = std::min(wake_ms, cursorSettle_ms_);
    const int timeout_ms =
        std::isinf(wake_ms) ? -1 : std::max(1, static_cast<int>(std::ceil(wake_ms - now_ms)));
    if (AwaitEvents(timeout_ms)) {
      PresentIfDue();
      return;
    }
    PresentIfDue();
  }
}

void SdlHost::WaitUntil(double time_ms) {
  ProgramWaits();
  if (recording_) {
    recording_->Timeline().WaitUntil(*this, time_ms);
    return;
  }
  for (;;) {
    PumpEvents();
    const double now_ms = RealMs();
    if (now_ms >= time_ms || ProgramEndRequested()) return;
    PresentAheadIfIdleUntil(time_ms);
    double wake_ms = std::min(time_ms, now_ms + kWaitSlice_ms);
    if (ScreenDirty()) wake_ms = std::min(wake_ms, NextPresentMs());
    if (cursorSettle_ms_ > 0) wake_ms = std::min(wake_ms, cursorSettle_ms_);
    std::this_thread::sleep_until(origin_ + std::chrono::duration<double, std::milli>(wake_ms));
  }
}

// ---- Speaker ----

void SdlHost::ToneChanged(uint32_t frequency_hz) {
  OpenSpeaker();
  SdlSpeakerToneChanged(NowMs(), frequency_hz);
  if (toneLogWrite_) toneLogWrite_(toneLog_.Changed(NowMs(), frequency_hz));
}

void SdlHost::EndToneLog() {
  if (toneLogWrite_) toneLogWrite_(toneLog_.Changed(NowMs(), 0));
}

// ---- Text screen ----

void SdlHost::ConsoleOutput(std::string_view utf8) { WriteAll(stdout, utf8); }

void SdlHost::ErrorOutput(std::string_view utf8) { WriteAll(stderr, utf8); }

// Standard input is read without blocking for long, so that the break key and a termination
// signal end a line input at once.
bool SdlHost::ConsoleReadLine(std::string& utf8) {
  lineInputBroken_ = false;
  for (;;) {
    switch (stdinLines_.Take(utf8)) {
      case StdinLines::Next::Line:
        if (recording_) recording_->LineTyped(utf8);
        return true;
      case StdinLines::Next::Ended: return false;
      case StdinLines::Next::None: break;
    }
    DrainEvents();
    NoteTerminationSignal();
    if (BreakPending() || (recording_ && lineInputBroken_)) return false;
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
