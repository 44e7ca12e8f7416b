// The twelve piece pictures: one shape per kind, coloured once for each side.
#include "tools/generators/pictures/compose.h"

namespace {

// The order fixes each picture's place in the piece file: the white queen is 2 * 4 + 0 = 8 and the
// black king 2 * 5 + 1 = 11.
const char* const kKinds[6] = {"pawn", "rook", "knight", "bishop", "queen", "king"};
const char* const kSideLegends[2] = {"white_piece", "black_piece"};

}  // namespace

bool ComposePieces(const ArtBook& book, std::array<Picture, kPieceCount>& pieces,
                   std::string& error) {
  for (int kind = 0; kind < 6; ++kind) {
    for (int side = 0; side < 2; ++side) {
      Picture& piece = pieces[2 * kind + side];
      if (!ColourArt(book, kKinds[kind], kSideLegends[side], piece, error)) return false;
      // WritePieceFile tests the size too, but only here can the message name the piece.
      if (piece.width != kPieceSize || piece.height != kPieceSize) {
        error = std::string("piece '") + kKinds[kind] + "' is not 33 x 33";
        return false;
      }
    }
  }
  return true;
}
