// The SDL2 host: the game's window, keyboard, mouse, speaker and clock.
// The window opens with the graphics mode and closes with the text mode; idle waits block in
// the picture sink's event wait, so a game waiting for its players costs next to nothing.
// One SdlHost at a time: it starts SDL when made and quits it when destroyed.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/picture_sink.h"
#include "hosts/sdl/present_pacing.h"
#include "hosts/sdl/server_pointer.h"
#include "hosts/sdl/stdin_lines.h"
#include "platform/pc/frame.h"
#include "platform/pc/host.h"
#include "platform/pc/input_timeline.h"
#include "platform/pc/session_recording.h"
#include "platform/pc/tone_log.h"

// Can a window be seen with this video driver? The offscreen and dummy drivers, which SDL
// falls back to without a display, show nothing unless they were asked for (SDL_VIDEODRIVER).
bool DriverShowsWindows(const char* driver, const char* requestedDriver);

// A host mouse position in screen pixels, brought onto the 640 x 480 screen.
void ClampToScreen(int& x, int& y);

// What a measuring build watches in the window host: keys going down and each present, from
// its start to its end. The game as shipped installs none.
class PresentObserver {
 public:
  virtual ~PresentObserver() = default;
  virtual void KeyWentDown(SDL_Scancode scancode) = 0;
  virtual void PresentStarts() = 0;
  virtual void Presented() = 0;
};

class SdlHost;
// The measuring build's trace (tools/measuring/figures/present_trace.cpp, compiled into that
// build's game only): installed on the host when QUADRIVO_TRACE_PRESENT names a file.
void InstallPresentTrace(SdlHost& host);

class SdlHost : public Host, private InputTimeline::Source {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool NumLockOnAtStart() const { return numLockAtStart_; }
  bool WindowOpen() const { return window_ != nullptr; }
  bool SoundOpen();  // opens the speaker when it is not open yet
  // For tests: the window (null while the text mode is on), and its picture as last
  // presented, 0xRRGGBB, at the window's own size.
  SDL_Window* Window() const { return window_; }
  uint64_t PresentCount() const { return presentCount_; }
  bool ReadPresentedPixels(std::vector<uint32_t>& rgb, int& width, int& height);
  void SetPresentObserver(PresentObserver* observer) { observer_ = observer; }
  // Silences the speaker after its last tone and closes window and sound (also on destruction).
  void Close();
  // Records the session from now on, as a script of the headless tool that `write` takes a
  // piece at a time (before the machine is reset: the recording starts with the power-on).
  void StartRecording(std::function<void(std::string_view)> write);
  // Writes each tone's line of the tone log (platform/pc/tone_log.h) as it ends.
  void SetToneLog(std::function<void(std::string_view)> write) { toneLogWrite_ = std::move(write); }
  void EndToneLog();  // the program has ended: so has its last tone

  // Host
  double NowMs() override;
  void PumpEvents() override;
  void WaitForInput(double deadline_ms) override;
  void WaitUntil(double time_ms) override;
  bool DisplayAvailable() override;
  void VideoModeChanged(uint8_t mode) override;
  void ScreenChanged() override;
  void ToneChanged(uint32_t frequency_hz) override;
  void ConsoleOutput(std::string_view utf8) override;
  bool ConsoleReadLine(std::string& utf8) override;
  void ErrorOutput(std::string_view utf8) override;

 private:
  // The key whose text input is expected next (the text that follows its key-down event).
  struct TextKey {
    bool active = false;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    uint8_t scanCode = 0;  // PC scan code given to the character
    bool swallow = false;  // the key was handed over already: its text is not a second key
  };

  void OpenSpeaker();
  void OpenWindow();
  bool ShowNewWindow();
  void FitToDesktop();
  void EndForWantOfWindow();
  void CloseWindow();
  void ReportNoDisplay(const std::string& why);
  bool DrainEvents();
  bool TakeEvents(bool arrived = false);
  bool AwaitEvents(int timeout_ms);
  void HandleEvent(const SDL_Event& e);
  void HandleKeyDown(const SDL_KeyboardEvent& e);
  void HandleText(const char* utf8);
  void MovePointer(int x, int y);
  bool CursorFits(int width, int height, PointerPicture& picture, int& offsetX, int& offsetY) const;
  void FollowPointer();
  void SettleCursor();
  void PlacePointer(int width, int height);
  bool ScreenDirty() const;
  double NextPresentMs() const;
  void PresentIfDue();
  void PresentAheadIfIdleUntil(double wake_ms);
  void ProgramWaits();
  void Present();
  std::vector<SDL_Rect> DrawFrame(SDL_Surface* surface, int width, int height,
                                  const std::vector<FrameRect>& areas, bool clear);
  SDL_Surface* WindowSurface();
  void SendRects(const std::vector<SDL_Rect>& rects);
  SDL_Surface* Shadow(int width, int height, PixelLayout& layout);
  void ToggleFullScreen();
  void RequestClose();  // the window closed, or a termination signal came
  void NoteTerminationSignal();
  double RealMs() const;  // the real clock, which the window's own pacing runs on

  // The inputs, handed to the program's devices, or while recording to the recording.
  void GiveKeyDown(const HostKey& key);
  void GiveKeyUp(uint8_t scanCode);
  void GiveBreak();
  void GivePointer(int x, int y);
  void GiveButton(int button, bool down);
  void GiveClose();
  // InputTimeline::Source while recording: real time brought up to the program's clock.
  bool Bring(double until_ms) override;
  void Reach(double time_ms) override;
  void HandOver() override { recording_->HandOver(); }

  std::chrono::steady_clock::time_point origin_;
  bool videoReady_ = false;
  std::string videoError_;  // why SDL could not start its video, when it could not
  bool noDisplayReported_ = false;
  bool numLockAtStart_ = true;
  bool soundOpen_ = false;
  bool speakerPending_ = true;  // not opened yet
  SDL_Window* window_ = nullptr;
  bool windowFailed_ = false;          // it could not be shown: not tried again
  std::unique_ptr<PictureSink> sink_;  // the window's picture and events, while it is open
  SDL_Surface* shadow_ = nullptr;      // for a window surface not in 32-bit RGB
  PresentPacing pacing_;
  double lastPump_ms_ = -1e9;     // when the window system was last asked for events
  double lastSdlPump_ms_ = -1e9;  // when SDL last read the window's connection
  double opened_ms_ = 0;          // when the window opened
  bool programWaited_ = false;    // the program has waited since the window opened
  bool presented_ = false;        // the window shows a picture
  uint64_t presentCount_ = 0;
  bool redrawNeeded_ = false;  // the window lost its picture (exposed, resized)
  SDL_Surface* presentedSurface_ = nullptr;
  int presentedWidth_ = 0, presentedHeight_ = 0;
  PresentObserver* observer_ = nullptr;
  // The player's pointer in the window's pixels, as the last mouse event gave it, and whether
  // the window system's cursor shows the driver's pointer (server_pointer.h).
  int pointerWindowX_ = 0, pointerWindowY_ = 0;
  bool pointerInWindow_ = false;
  ServerPointer serverPointer_;
  uint64_t cursorGeneration_ = 0;  // the driver's pointer as the cursor last showed it
  bool cursorStale_ = false;       // the cursor or the frame should take the pointer over
  double cursorSettle_ms_ = 0;     // when the moving cursor is put on the grid again (0: never)
  TextKey textKey_;
  StdinLines stdinLines_;
  bool closeRequested_ = false;
  bool lineInputBroken_ = false;  // a break or close came during the line input
  std::unique_ptr<SessionRecording> recording_;
  std::function<void(std::string_view)> recordingWrite_;
  std::function<void(std::string_view)> toneLogWrite_;
  ToneLog toneLog_;
  bool closed_ = false;
};
