// The piece codes and the starting position. A code is 0 for an empty square, a piece's kind
// for a white piece and the kind negated for a black one, so the sign tells the side.
#pragma once

#include <cstdint>

using PieceCode = int8_t;

constexpr PieceCode NoPiece = 0;
constexpr PieceCode Pawn = 1, Rook = 2, Knight = 3, Bishop = 4, Queen = 5, King = 6;
constexpr PieceCode WhitePawn = Pawn, BlackPawn = -Pawn, WhiteKing = King, BlackKing = -King;

constexpr bool IsPawn(int code) { return code == WhitePawn || code == BlackPawn; }
constexpr bool IsKing(int code) { return code == WhiteKing || code == BlackKing; }
// Both codes on one side: their product is positive (an empty square belongs to no side).
constexpr bool SameSide(int a, int b) { return a * b > 0; }

// The back rows from column a to h: rook, knight, bishop, queen, king, bishop, knight, rook.
constexpr PieceCode BackRow[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};

// The piece a new game puts on a square (column and row 1..8); NoPiece on rows 3 to 6.
constexpr PieceCode StartingPiece(int column, int row) {
  if (row == 1) return BackRow[column - 1];
  if (row == 8) return static_cast<PieceCode>(-BackRow[column - 1]);
  if (row == 2) return WhitePawn;
  if (row == 7) return BlackPawn;
  return NoPiece;
}
