// Each move is made as the game makes it: the piece's marks, the trial on the board with
// TestCheck for the mover (a castling king alone, its rook at home), the castling rook carried
// across afterwards, the from-square and a captured piece's square marked in MovedMap, and a
// pawn on the last row becoming each of the four pieces a player can pick.
#include "tests/support/perft.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "game/check.h"
#include "game/moves.h"
#include "game/state.h"

namespace {

// Eight bytes of a map as one word, the first in the lowest byte.
uint64_t EightCells(const uint8_t* cells) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, cells, 8);
  } else {
    for (int k = 0; k < 8; ++k) word |= uint64_t{cells[k]} << (8 * k);
  }
  return word;
}

// The move from (c, r) to square t of TargetMap's order is legal by the game's trial: count
// what follows it.
uint64_t CountAfterMove(int depth, int c, int r, int t, PieceCode code, Side side) {
  const int tc = t / 8 + 1, tr = t % 8 + 1;
  const auto moved = MovedMap.cells;
  MovedMap[c][r] = 1;
  if (Board.cells[t] != 0) MovedMap[tc][tr] = 1;
  Board[c][r] = 0;
  Board[tc][tr] = code;
  if (IsKing(code) && tc - c == 2) std::swap(Board[8][tr], Board[6][tr]);
  if (IsKing(code) && c - tc == 2) std::swap(Board[1][tr], Board[4][tr]);
  game.sideToMove = static_cast<Side>(1 - side);
  uint64_t count = 0;
  if (IsPawn(code) && (tr == 1 || tr == 8)) {
    for (int kind = Rook; kind <= Queen; ++kind) {
      Board[tc][tr] = static_cast<PieceCode>(kind * SideSign[side]);
      count += CountMoves(depth - 1);
    }
  } else {
    count = CountMoves(depth - 1);
  }
  game.sideToMove = side;
  MovedMap.cells = moved;
  return count;
}

void ClearPositionState(Side side) {
  TargetMap.cells.fill(0);
  game.sideToMove = side;
  game.inCheck = false;
  game.checkmate = false;
}

// The placement field, from row 8 down to row 1, each from column a to h.
bool PlacePieces(std::string_view placement) {
  int column = 1, row = 8;
  for (const char c : placement) {
    if (c == '/') {
      if (column != 9 || row == 1) return false;
      column = 1;
      --row;
    } else if (c >= '1' && c <= '8') {
      column += c - '0';
      if (column > 9) return false;
    } else {
      const PieceCode code = CodeOfLetter(c);
      if (code == NoPiece || column > 8) return false;
      Board[column][row] = code;
      ++column;
    }
  }
  return row == 1 && column == 9;
}

// A castling right leaves the king's and the rook's home squares unmoved.
bool GrantCastling(std::string_view rights) {
  for (const char c : rights) {
    const int row = std::isupper(static_cast<unsigned char>(c)) ? 1 : 8;
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'K': MovedMap[5][row] = MovedMap[8][row] = 0; break;
      case 'Q': MovedMap[5][row] = MovedMap[1][row] = 0; break;
      case '-': break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

void SetStartPositionForCount() {
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      Board[c][r] = StartingPiece(c, r);
      MovedMap[c][r] = Board[c][r] == NoPiece ? 1 : 0;
    }
  }
  ClearPositionState(0);
}

PieceCode CodeOfLetter(char letter) {
  const std::size_t at = std::string_view("PRNBQK").find(
      static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  if (at == std::string_view::npos) return NoPiece;
  const auto kind = static_cast<PieceCode>(Pawn + at);  // the kinds in the order of their codes
  return std::isupper(static_cast<unsigned char>(letter)) ? kind : static_cast<PieceCode>(-kind);
}

bool SetPositionForCount(std::string_view fen) {
  std::string fields[3];
  std::size_t start = 0;
  for (std::string& field : fields) {
    const std::size_t end = std::min(fen.find(' ', start), fen.size());
    field = std::string(fen.substr(start, end - start));
    start = std::min(end + 1, fen.size());
  }
  Board.cells.fill(NoPiece);
  MovedMap.cells.fill(1);
  if (!PlacePieces(fields[0]) || (fields[1] != "w" && fields[1] != "b")) return false;
  if (!GrantCastling(fields[2].empty() ? "-" : fields[2])) return false;
  ClearPositionState(fields[1] == "w" ? 0 : 1);
  return true;
}

uint64_t CountMoves(int depth) {
  if (depth == 0) return 1;
  uint64_t count = 0;
  const Side side = game.sideToMove;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const PieceCode code = Board[c][r];
      if (side == 0 ? code <= 0 : code >= 0) continue;
      ClearTargets();
      MarkTargets(static_cast<int16_t>(c), static_cast<int16_t>(r), code);
      // The marks (bytes of 0 or 1) eight at a time, each set bit one target, in board order.
      const auto targets = TargetMap.cells;
      for (int word = 0; word < 8; ++word) {
        for (uint64_t marks = EightCells(targets.data() + 8 * word); marks != 0;
             marks &= marks - 1) {
          const int t = 8 * word + std::countr_zero(marks) / 8;
          const auto board = Board.cells;
          Board[c][r] = 0;
          Board.cells[t] = code;
          TestCheck();
          Board.cells = board;
          // At the last depth a legal move is counted without being made (four for a promotion).
          if (!game.inCheck) {
            count += depth > 1 ? CountAfterMove(depth, c, r, t, code, side)
                               : (IsPawn(code) && (t % 8 == 0 || t % 8 == 7) ? 4 : 1);
          }
          Board.cells = board;
        }
      }
    }
  }
  return count;
}
