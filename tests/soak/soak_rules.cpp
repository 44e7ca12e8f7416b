// The game's rule routines asked about positions without disturbing the game.
#include "tests/soak/soak_rules.h"

#include <cstdlib>

#include "game/check.h"
#include "game/moves.h"

namespace {

// Everything the rule routines read or write; put back when the probe ends.
class RulesProbe {
 public:
  // The values are copied at construction, so a probe must be declared before the first write to
  // Board or game. Probes nest: one made inside LegalMoves puts back LegalMoves' working state,
  // and the outer one later puts back the position being played.
  RulesProbe()
      : board_(Board.cells),
        targets_(TargetMap.cells),
        loopI_(loopI),
        loopJ_(loopJ),
        savedCheck_(savedCheck),
        inCheck_(game.inCheck),
        checkmate_(game.checkmate),
        side_(game.sideToMove) {}
  ~RulesProbe() {
    Board.cells = board_;
    TargetMap.cells = targets_;
    loopI = loopI_;
    loopJ = loopJ_;
    savedCheck = savedCheck_;
    game.inCheck = inCheck_;
    game.checkmate = checkmate_;
    game.sideToMove = side_;
  }
  // A copy would put the same globals back a second time, at its own end.
  RulesProbe(const RulesProbe&) = delete;
  RulesProbe& operator=(const RulesProbe&) = delete;

 private:
  BoardCells board_;
  std::array<uint8_t, 64> targets_;
  int16_t loopI_, loopJ_;
  bool savedCheck_, inCheck_, checkmate_;
  Side side_;
};

// The targets the game marks for the piece on `from` of the present Board.
std::vector<Square> MarkedTargets(Square from) {
  // The scan below collects every set cell, so marks left from another piece would be taken for
  // this one's.
  ClearTargets();
  MarkTargets(static_cast<int16_t>(from.col), static_cast<int16_t>(from.row),
              Board[from.col][from.row]);
  std::vector<Square> marked;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r)
      if (TargetMap[c][r]) marked.push_back({c, r});
  return marked;
}

// The trial of the move commit: only the piece moves (a castling king without its rook).
bool TrialKeepsKingSafe(const BoardCells& board, Square from, Square to, Side side) {
  // Starts from the board passed in, so the piece moved by an earlier trial leaves no trace in
  // this one.
  Board.cells = board;
  const PieceCode piece = Board[from.col][from.row];
  Board[from.col][from.row] = 0;
  Board[to.col][to.row] = piece;
  // The side is set before TestCheck so that the answer concerns the mover's king, not the
  // opponent's.
  game.sideToMove = side;
  TestCheck();
  return !game.inCheck;
}

}  // namespace

// Code 0, an empty square, belongs to neither side.
bool OwnPiece(PieceCode code, Side side) { return side == 0 ? code > 0 : code < 0; }

Move DescribeMove(const BoardCells& board, Square from, Square to) {
  Move m;
  m.from = from;
  m.to = to;
  m.piece = At(board, from);
  m.captured = At(board, to);
  // A king going from column 5 to 7 or 3 is castling; from 5 to 6 it is an ordinary step.
  m.castling = IsKing(m.piece) && std::abs(to.col - from.col) == 2;
  m.promotion = IsPawn(m.piece) && (to.row == 1 || to.row == 8);
  return m;
}

std::vector<Move> LegalMoves() {
  RulesProbe probe;
  const BoardCells board = Board.cells;
  const Side side = game.sideToMove;
  std::vector<Move> moves;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (!OwnPiece(At(board, {c, r}), side)) continue;
      // The trials for the previous piece left their last position on Board, and MarkTargets must
      // see the real one. The target list is complete before the first trial below changes Board
      // again.
      Board.cells = board;
      for (Square to : MarkedTargets({c, r})) {
        if (!TrialKeepsKingSafe(board, {c, r}, to, side)) continue;
        Move m = DescribeMove(board, {c, r}, to);
        // A pawn's code is 1 or -1, so this gives 5 or -5, the queen of the same side.
        const PieceCode placed = m.promotion ? static_cast<PieceCode>(5 * m.piece) : m.piece;
        const BoardCells after = BoardAfter(board, m, placed);
        m.givesCheck = SideInCheck(after, static_cast<Side>(1 - side));
        m.mates = m.givesCheck && SideMated(after, static_cast<Side>(1 - side));
        moves.push_back(m);
      }
    }
  }
  return moves;
}

// Needs no probe, as IsLegal makes one for each square. An empty or opposing `from` yields all 63
// other squares.
std::vector<Square> RefusedTargets(Square from) {
  std::vector<Square> refused;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r)
      if (Square{c, r} != from && !IsLegal(from, {c, r})) refused.push_back({c, r});
  return refused;
}

std::vector<Square> SelfCheckTargets(Square from) {
  RulesProbe probe;
  const BoardCells board = Board.cells;
  std::vector<Square> refused;
  for (Square to : MarkedTargets(from))
    if (!TrialKeepsKingSafe(board, from, to, game.sideToMove)) refused.push_back(to);
  return refused;
}

bool IsLegal(Square from, Square to) {
  RulesProbe probe;
  const BoardCells board = Board.cells;
  const Side side = game.sideToMove;
  if (!OwnPiece(At(board, from), side)) return false;
  bool marked = false;
  for (Square s : MarkedTargets(from)) marked = marked || s == to;
  return marked && TrialKeepsKingSafe(board, from, to, side);
}

BoardCells BoardAfter(const BoardCells& before, const Move& m, PieceCode placed) {
  BoardCells b = before;
  At(b, m.from) = 0;
  if (m.castling) {
    const bool queenSide = m.to.col < m.from.col;
    // King side, a king arriving on column 7 brings the rook from 8 to 6; queen side, arriving on
    // 3, from 1 to 4.
    const Square rookFrom{queenSide ? m.to.col - 2 : m.to.col + 1, m.to.row};
    const Square rookTo{queenSide ? m.to.col + 1 : m.to.col - 1, m.to.row};
    At(b, rookTo) = At(b, rookFrom);
    At(b, rookFrom) = 0;
  }
  At(b, m.to) = placed;
  return b;
}

bool SideInCheck(const BoardCells& board, Side side) {
  RulesProbe probe;
  Board.cells = board;
  game.sideToMove = side;
  TestCheck();
  // The result is read before the probe's destructor puts the old game.inCheck back.
  return game.inCheck;
}

bool SideMated(const BoardCells& board, Side side) {
  RulesProbe probe;
  Board.cells = board;
  game.sideToMove = side;
  TestCheck();
  // A side that is not attacked is not mated, even if it has no move left.
  if (!game.inCheck) return false;
  TestCheckmate();
  return game.checkmate;
}

BoardCells InitialBoard() {
  BoardCells b{};
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) At(b, {c, r}) = StartingPiece(c, r);
  }
  return b;
}

std::string SquareName(Square s) {
  return {static_cast<char>('a' + s.col - 1), static_cast<char>('0' + s.row)};
}
