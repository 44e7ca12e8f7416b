// The one narrow interface between the virtual PC and the world outside it.
// The SDL2 host gives a real window, keyboard, mouse, speaker and clock; the headless host a
// virtual clock and scripted input. The virtual PC owns all state; a host only its devices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Host {
 public:
  virtual ~Host() = default;

  virtual double NowMs() = 0;  // the clock, milliseconds since the machine started

  // Hands the input that has arrived to the device notifications (keyboard.h, mouse_driver.h).
  virtual void PumpEvents() = 0;
  // Nothing new was found: wait until input arrives or the clock reaches deadline_ms
  // (absolute; infinity for none), handing arrived input over as PumpEvents does.
  virtual void WaitForInput(double deadline_ms) = 0;
  // A busy wait of the program: let the clock reach time_ms, handing input over meanwhile.
  virtual void WaitUntil(double time_ms) = 0;

  // The display: can a graphics mode be shown at all; the BIOS mode changed (3 text, 0x12
  // graphics); something visible changed (pixels, palette or pointer).
  virtual bool DisplayAvailable() = 0;
  virtual void VideoModeChanged(uint8_t mode) = 0;
  virtual void ScreenChanged() = 0;

  // The speaker: the tone now sounding (0 silence), from the clock's present time.
  virtual void ToneChanged(uint32_t frequency_hz) = 0;

  // The text screen, in UTF-8: output, and one line of input (false at the end of input).
  virtual void ConsoleOutput(std::string_view utf8) = 0;
  virtual bool ConsoleReadLine(std::string& utf8) = 0;
  // Standard error, for the run-time error line and host messages.
  virtual void ErrorOutput(std::string_view utf8) = 0;
};
