// The browser host: the screen on the page's canvas, keyboard and mouse from the page, the
// speaker as a square wave, the text screen in the panel under the canvas, and waits that give
// the browser its turn (the program is suspended in emscripten_sleep meanwhile).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/pc/host.h"
#include "platform/pc/keyboard.h"

class WebHost : public Host {
 public:
  // Starts listening to the page's keyboard and mouse.
  void Start();
  // The program has ended: the last frame and the exit code are shown, the page stops
  // listening and the speaker falls silent.
  void Finish(int exitCode);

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

  // What the page's event handlers queue; handed to the devices when the program next polls
  // or waits, so that it never sees its state change in the middle of a step.
  struct PageEvent {
    enum class Kind { KeyDown, KeyUp, Break, PointerMoved, Button } kind;
    HostKey key{};
    int x = 0, y = 0;   // PointerMoved: screen pixels
    int button = 0;     // Button: 0 left, 1 right, 2 middle
    bool down = false;  // Button
  };
  void Queue(const PageEvent& event) { events_.push_back(event); }

 private:
  void DeliverEvents();
  // Gives the browser its turn for about sleep_ms, presenting a changed screen first.
  void Yield(double sleep_ms);
  bool FrameWaiting() const;
  void Present();

  double origin_ms_ = -1;
  double lastYield_ms_ = 0;
  double lastPresent_ms_ = -1e9;
  uint64_t shownVgaGeneration_ = ~0ull;
  uint64_t shownPointerGeneration_ = ~0ull;
  uint8_t shownMode_ = 0xFF;
  std::deque<PageEvent> events_;
};
