// The game's tones: what each tells the players, and its pitch and length.
#pragma once

#include <cstdint>

#include "common/helpers.h"

struct GameTone {
  uint32_t frequency_hz;
  uint32_t duration_ms;
};

// A second choice, a take-back or a Ctrl-Z that is refused.
inline constexpr GameTone kRefusedTone{400, 80};
// A first choice on a square without a piece of the side to move.
inline constexpr GameTone kNotOwnPieceTone{100, 40};
// A move that gives check: a high note, then a lower one.
inline constexpr GameTone kCheckGivenTones[] = {{1500, 300}, {1200, 300}};

// A move that mates: kFanfareNotes short notes falling by 25 Hz from 575 Hz to 100 Hz, then
// the closing note.
inline constexpr int kFanfareNotes = 20;
constexpr GameTone FanfareNote(int note) {  // note 1 .. kFanfareNotes
  return {static_cast<uint32_t>(600 - 25 * note), 30};
}
inline constexpr GameTone kFanfareClosingTone{400, 80};

inline void Sound(const GameTone& tone) { Beep(tone.frequency_hz, tone.duration_ms); }
