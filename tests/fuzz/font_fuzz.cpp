// The small font LITT.CHR: any content is refused, or read into a font whose every code the
// library then writes at the game's sizes and at the largest one without trouble. Each input
// is read as it is and resealed (a right checksum on it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/pc/graphics/graph_state.h"
#include "platform/pc/graphics/stroke_font.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

struct Writing {
  int size, horiz, vert, x, y;
};

// The game's sizes and justifications, and the largest size; the corners take strokes
// beyond the screen's edges.
constexpr Writing kWritings[] = {
    {4, LeftText, BottomText, 0, 479},
    {5, CenterText, CenterText, 320, 240},
    {10, RightText, TopText, 639, 0},
};

std::string AllCodes() {
  std::string codes;
  for (int c = 1; c < 256; ++c) codes += static_cast<char>(c);
  return codes;
}

void WriteEveryCode() {
  static const std::string codes = AllCodes();
  SetColor(15);
  for (const Writing& w : kWritings) {
    SetTextStyle(SmallFont, HorizDir, w.size);
    SetTextJustify(w.horiz, w.vert);
    OutTextXY(w.x, w.y, codes);
    if (TextWidth(codes) < 0 || TextHeight(codes) < 0) __builtin_trap();
  }
}

void ReadAndWrite(const uint8_t* data, std::size_t size) {
  StrokeFont font;
  if (!ParseStrokeFont(data, size, font)) return;
  graph.smallFont = std::move(font);
  graph.smallFontLoaded = true;
  fuzz::RunLoader(WriteEveryCode);
  graph.smallFontLoaded = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::BindMachineOnce(kDefaultHeapCapacity, true);
  // The library refuses a larger file before reading it.
  if (size > kStrokeFontLargestFile) return 0;
  ReadAndWrite(data, size);
  const std::vector<uint8_t>& resealed = fuzz::Resealed(data, size);
  ReadAndWrite(resealed.data(), resealed.size());
  return 0;
}
