// Text in the built-in 8 x 8 font and in the small stroked font, with its justification.
// Reference points: the 8 x 8 font's cell (top = its first row, bottom = its last row);
// the stroked font's letters (top = the top of its accented capitals, so that accents are
// never cut by what lies above a text written at its top; bottom = the baseline; centre =
// midway up the capitals); horizontally, centre is half the text's width.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/pc/graph.h"
#include "platform/pc/graphics/bitmap_font.h"
#include "platform/pc/graphics/graph_draw.h"
#include "platform/pc/graphics/graph_state.h"
#include "platform/pc/screen_size.h"
#include "platform/pc/screen_texts.h"
#include "platform/pc/timer.h"

namespace {

// Rounds n / d to the nearest integer (d > 0), halves upwards, for either sign of n.
int RoundDiv(int n, int d) {
  const int t = 2 * n + d, q = t / (2 * d);
  return (t % (2 * d) != 0 && t < 0) ? q - 1 : q;
}

// How the current text settings draw: the stroked font at a scale, or the 8 x 8 font
// enlarged n times (also standing in for the stroked font when LITT.CHR was not loaded,
// at the size nearest its height).
struct TextFace {
  bool stroked;
  int units;  // stroked: font units per pixel at this size, times mul (px = u * mul / units)
  int mul;
  int blockSize;  // 8 x 8 font: pixels per font pixel
};

TextFace CurrentFace() {
  const int size = graph.text.charSize;
  if (graph.text.font != SmallFont) return TextFace{false, 1, 1, size};
  const SizeScale s = StrokeSizeScale(size);
  if (!graph.smallFontLoaded) {
    const int nearest = RoundDiv(s.mul, s.div);
    return TextFace{false, 1, 1, nearest < 1 ? 1 : nearest};
  }
  return TextFace{true, s.div * graph.smallFont.unitsPerPixel, s.mul, 0};
}

// Room above the capitals for their accents, in font units (2 pixels at the natural size).
constexpr int kAccentUnits = 7;

int ScaleUnits(const TextFace& face, int units) { return RoundDiv(units * face.mul, face.units); }

int GlyphAdvance(const TextFace& face, uint8_t code) {
  if (!face.stroked) return 8 * face.blockSize;
  const StrokeGlyph& g = graph.smallFont.glyphs[code];
  return g.present ? ScaleUnits(face, g.width) : 0;
}

int FaceTextWidth(const TextFace& face, std::string_view text) {
  int width = 0;
  for (char c : text) width += GlyphAdvance(face, static_cast<uint8_t>(c));
  return width;
}

int FaceTextHeight(const TextFace& face) {
  return face.stroked ? ScaleUnits(face, graph.smallFont.capHeight) : 8 * face.blockSize;
}

// The box of the pixels a text draws, before clipping; empty (left > right) until one is drawn.
struct InkBox {
  int left = 1, top = 1, right = 0, bottom = 0;
  void Add(int x1, int y1, int x2, int y2) {
    if (left > right) {
      *this = InkBox{x1, y1, x2, y2};
      return;
    }
    left = std::min(left, x1), top = std::min(top, y1);
    right = std::max(right, x2), bottom = std::max(bottom, y2);
  }
};

void DrawBitmapGlyph(const TextFace& face, int left, int top, uint8_t code, uint8_t colour,
                     InkBox& ink) {
  const uint8_t* rows = DefaultFontGlyph(code);
  const int n = face.blockSize;
  for (int row = 0; row < 8; ++row)
    for (int bit = 0; bit < 8; ++bit)
      if (rows[row] & (0x80 >> bit)) {
        const int x = left + bit * n, y = top + row * n;
        ink.Add(x, y, x + n - 1, y + n - 1);
        for (int dy = 0; dy < n; ++dy)
          for (int dx = 0; dx < n; ++dx) PlotAbsolute(x + dx, y + dy, colour);
      }
}

void DrawStrokeGlyph(const TextFace& face, int left, int baseline, uint8_t code, uint8_t colour,
                     InkBox& ink) {
  const StrokeGlyph& g = graph.smallFont.glyphs[code];
  if (!g.present) return;
  int penX = 0, penY = 0;
  for (uint32_t i = g.first; i < g.first + g.count; ++i) {
    const StrokePoint& p = graph.smallFont.points[i];
    const int x = left + ScaleUnits(face, p.x), y = baseline + ScaleUnits(face, p.y);
    if (p.penDown) {
      DrawLineAbsolute(penX, penY, x, y, 0xFFFF, false, colour);
      ink.Add(std::min(penX, x), std::min(penY, y), std::max(penX, x), std::max(penY, y));
    }
    penX = x, penY = y;
  }
}

// Tells the screen's text model what was written: the box of its pixels as clipped.
void NoteWritten(const TextFace& face, std::string_view text, int penLeft, int penRight, int top,
                 InkBox ink, uint8_t colour) {
  const ViewPortType& v = graph.viewport;
  int left = std::max(ink.left, 0), right = std::min(ink.right, kScreenWidth - 1);
  int upper = std::max(ink.top, 0), lower = std::min(ink.bottom, kScreenHeight - 1);
  if (v.clip) {
    left = std::max(left, v.x1), right = std::min(right, v.x2);
    upper = std::max(upper, v.y1), lower = std::min(lower, v.y2);
  }
  const int baseline = face.stroked ? top : top + 8 * face.blockSize - 1;
  NoteTextWritten(WrittenText{text, penLeft, penRight, baseline, left <= right && upper <= lower,
                              left, upper, right, lower, colour, graph.text.font,
                              graph.text.charSize});
}

}  // namespace

void OutTextXY(int x, int y, std::string_view text) {
  PollPoint();
  const TextFace face = CurrentFace();
  const int width = FaceTextWidth(face, text), height = FaceTextHeight(face);
  int left = AbsoluteX(x);
  if (graph.text.horiz == CenterText) left -= width / 2;
  if (graph.text.horiz == RightText) left -= width;
  // The vertical reference: the stroked font's baseline, the 8 x 8 font's top row.
  int top = AbsoluteY(y);
  if (face.stroked) {
    if (graph.text.vert == TopText)
      top += ScaleUnits(face, graph.smallFont.capHeight + kAccentUnits);
    if (graph.text.vert == 1) top += height / 2;
  } else {
    if (graph.text.vert == BottomText) top -= height - 1;
    if (graph.text.vert == 1) top -= height / 2;
  }
  const uint8_t colour = static_cast<uint8_t>(graph.colour);
  const int penLeft = left;
  InkBox ink;
  for (char c : text) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (face.stroked) DrawStrokeGlyph(face, left, top, code, colour, ink);
    else DrawBitmapGlyph(face, left, top, code, colour, ink);
    left += GlyphAdvance(face, code);
  }
  NoteWritten(face, text, penLeft, left, top, ink, colour);
}

int TextWidth(std::string_view text) {
  PollPoint();
  return FaceTextWidth(CurrentFace(), text);
}

int TextHeight(std::string_view text) {
  PollPoint();
  (void)text;  // every text of a font has its height
  return FaceTextHeight(CurrentFace());
}
