// The game's rules as the soak consults them: the game's own MarkTargets, TestCheck and
// TestCheckmate, run on copies of the board with every global they touch put back after,
// so that asking never changes the game being played.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/state.h"

using BoardCells = std::array<PieceCode, 64>;  // column after column, as Board holds them

struct Square {
  int col = 0, row = 0;
  bool operator==(const Square&) const = default;
};

inline PieceCode& At(BoardCells& b, Square s) { return b[(s.col - 1) * 8 + (s.row - 1)]; }
inline PieceCode At(const BoardCells& b, Square s) { return b[(s.col - 1) * 8 + (s.row - 1)]; }

struct Move {
  Square from, to;
  PieceCode piece = 0;     // the piece that moves
  PieceCode captured = 0;  // what stood on the target square
  bool castling = false;
  bool promotion = false;
  bool givesCheck = false;
  bool mates = false;
};

bool OwnPiece(PieceCode code, Side side);

// The moves the side to move may make on the present board: targets the game marks whose
// trial leaves the mover's king unattacked. Each move says whether it checks or mates (a
// promotion counted as a queen).
std::vector<Move> LegalMoves();
// The squares a piece on `from` can be sent to and would be refused.
std::vector<Square> RefusedTargets(Square from);
// Of those, the squares the piece does reach but that would leave its king attacked.
std::vector<Square> SelfCheckTargets(Square from);
bool IsLegal(Square from, Square to);
Move DescribeMove(const BoardCells& board, Square from, Square to);

// The board after a committed move: the piece (or its promotion, `placed`) on its target,
// the castling rook across.
BoardCells BoardAfter(const BoardCells& before, const Move& m, PieceCode placed);
bool SideInCheck(const BoardCells& board, Side side);
// TestCheckmate, as the commit runs it: only for a side in check.
bool SideMated(const BoardCells& board, Side side);

BoardCells InitialBoard();
std::string SquareName(Square s);  // "e2"
