// The about box's picture: the game's name, a line under it, and the two kings face to face
// on a strip of board. Composed in the colours it shows; the file stores the greys exchanged.
#include <string>

#include "tools/generators/pictures/compose.h"

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Writes capital letters, digits and a few signs from the glyph art, each glyph pixel a
// `scale` x `scale` block, one blank column of that size between glyphs.
bool DrawText(const ArtBook& book, Picture& target, const std::string& text, int x, int y,
              int scale, uint8_t colour, std::string& error) {
  for (char c : text) {
    if (c != ' ') {
      Picture glyph;
      const std::string name = c == '.'   ? "glyph_dot"
                               : c == '-' ? "glyph_dash"
                                          : std::string("glyph_") + c;
      if (!ColourArt(book, name, glyph, error)) return false;
      for (uint8_t& pixel : glyph.colour) pixel = pixel != 0 ? colour : 0;
      Paste(target, glyph, x, y, scale, 0);
    }
    x += (kGlyphWidth + 1) * scale;
  }
  return true;
}

int TextWidth(const std::string& text, int scale) {
  return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

// Centred text with a shadow one block down and to the right.
bool DrawTitle(const ArtBook& book, Picture& target, const std::string& text, int y, int scale,
               uint8_t colour, uint8_t shadow, std::string& error) {
  const int x = (target.width - TextWidth(text, scale)) / 2;
  return DrawText(book, target, text, x + scale / 2 + 1, y + scale / 2 + 1, scale, shadow, error) &&
         DrawText(book, target, text, x, y, scale, colour, error);
}

// A strip of board squares, light cyan and light blue, under a dark grey edge.
void DrawBoardStrip(Picture& target, int x, int y, int columns, int squareWidth, int squareHeight) {
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < columns; ++column) {
      const uint8_t colour = (row + column) % 2 == 0 ? 11 : 9;
      const int left = x + column * squareWidth;
      const int top = y + row * squareHeight;
      FillRect(target, left, top, left + squareWidth - 1, top + squareHeight - 1, colour);
    }
  }
  DrawLine(target, x, y + 2 * squareHeight, x + columns * squareWidth - 1, y + 2 * squareHeight, 8);
}

}  // namespace

bool ComposeCreditsPicture(const ArtBook& book, Picture& credits, std::string& error) {
  credits = Picture(kCreditsWidth, kCreditsHeight, kCreditsTransparent);
  std::array<Picture, kPieceCount> pieces;
  if (!ComposePieces(book, pieces, error)) return false;
  if (!DrawTitle(book, credits, "QUADRIVO", 10, 3, 14, 6, error)) return false;
  if (!DrawTitle(book, credits, "AJEDREZ PARA DOS JUGADORES", 42, 1, 7, 8, error)) return false;
  // The kings, three times size, stand face to face on a strip of board.
  const int stripTop = 146;
  DrawBoardStrip(credits, 9, stripTop, 8, 24, 12);
  const int kingTop = stripTop + 8 - 3 * 30;
  Paste(credits, pieces[10], 12, kingTop, 3, 3);
  Paste(credits, pieces[11], kCreditsWidth - 12 - 3 * kPieceSize, kingTop, 3, 3);
  // Below, White's back row in its own size.
  const int backRow[8] = {2, 3, 4, 5, 6, 4, 3, 2};
  for (int i = 0; i < 8; ++i) {
    Paste(credits, pieces[2 * (backRow[i] - 1)], 9 + 24 * i - 4, 176, 1, 3);
  }
  return DrawTitle(book, credits, "VERSION 1.0", 220, 1, 8, 0, error);
}
