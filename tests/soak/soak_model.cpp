// The soak's expectations: snapshots, tones and the texts of moves and messages.
#include "tests/soak/soak_model.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "screen/status_line.h"

namespace {

// Piece names and letters by code + 6, as the players read them.
const char* const kPieceNames[13] = {"nRey",   "nDama", "nAlfil", "nCaballo", "nTorre",
                                     "nPeon",  "  ",    "bPeon",  "bTorre",   "bCaballo",
                                     "bAlfil", "bDama", "bRey"};

// Takes the second character of the name, dropping the side's prefix, so both sides' pawns give P.
// An empty square (code 0) gives a space, which MoveTextOf relies on.
char LetterOf(PieceCode code) { return kPieceNames[code + 6][1]; }

// The loop variable is unsigned so that bytes from 128 up, such as the \x82 in kRefusedEnding,
// don't turn negative and print as long hex numbers.
std::string Hex(const std::string& s) {
  std::ostringstream out;
  out << '"';
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      out << c;
    } else {
      out << "\\x" << std::hex << int{c} << std::dec;
    }
  }
  out << '"';
  return out.str();
}

}  // namespace

const char* const kNewGameText = "Comienza partida, juegan las blancas";
// The hex escape ends after 82 only because the next letter, n, is not a hex digit.
const char* const kRefusedEnding = " no permitido...,int\x82ntelo de nuevo.";  // inténtelo

const std::vector<Tone> kCheckTones{{1500, 300}, {1200, 300}};
// Twenty falling tones of 30 ms, from 575 Hz (i = 1) down to 100 Hz (i = 20), then 400 Hz for 80
// ms.
const std::vector<Tone> kMateTones = [] {
  std::vector<Tone> tones;
  for (int i = 1; i <= 20; ++i) tones.push_back({static_cast<uint32_t>(600 - 25 * i), 30});
  tones.push_back({400, 80});
  return tones;
}();

GameSnapshot TakeSnapshot() {
  GameSnapshot s;
  s.board = Board.cells;
  s.moved = MovedMap.cells;
  s.cursor = {game.cursorCol, game.cursorRow};
  s.pieceSelected = game.pieceSelected;
  s.from = {game.fromCol, game.fromRow};
  s.selectedPiece = game.selectedPiece;
  s.side = game.sideToMove;
  s.moveNumber = game.moveNumber;
  s.undoAvailable = game.undoAvailable;
  s.inCheck = game.inCheck;
  s.checkmate = game.checkmate;
  s.lastMove = game.lastMove.Str();
  s.status = statusLineText.Str();
  return s;
}

std::string CompareSnapshots(const GameSnapshot& e, const GameSnapshot& a) {
  std::ostringstream out;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const Square s{c, r};
      if (At(e.board, s) != At(a.board, s))
        out << "board " << SquareName(s) << ": " << int{At(a.board, s)} << " instead of "
            << int{At(e.board, s)} << "; ";
      // Flags are stored column by column, eight rows to a column: e2 is (5 - 1) * 8 + 2 - 1 = 33.
      if (e.moved[(c - 1) * 8 + r - 1] != a.moved[(c - 1) * 8 + r - 1])
        out << "MovedMap " << SquareName(s) << ": " << int{a.moved[(c - 1) * 8 + r - 1]} << "; ";
    }
  }
  // Widening to long makes the uint8_t fields print as numbers, not as characters.
  auto field = [&out](const char* name, long expected, long actual) {
    if (expected != actual) out << name << ' ' << actual << " instead of " << expected << "; ";
  };
  field("cursor column", e.cursor.col, a.cursor.col);
  field("cursor row", e.cursor.row, a.cursor.row);
  field("pieceSelected", e.pieceSelected, a.pieceSelected);
  // With no piece selected these fields may hold leftovers: a cancel or commit clears only
  // pieceSelected. If just one side has a selection, the line above has already reported it.
  if (e.pieceSelected && a.pieceSelected) {
    field("fromCol", e.from.col, a.from.col);
    field("fromRow", e.from.row, a.from.row);
    field("selectedPiece", e.selectedPiece, a.selectedPiece);
  }
  field("sideToMove", e.side, a.side);
  field("moveNumber", e.moveNumber, a.moveNumber);
  field("undoAvailable", e.undoAvailable, a.undoAvailable);
  field("inCheck", e.inCheck, a.inCheck);
  field("checkmate", e.checkmate, a.checkmate);
  if (e.lastMove != a.lastMove)
    out << "lastMove " << Hex(a.lastMove) << " instead of " << Hex(e.lastMove) << "; ";
  if (e.status != a.status)
    out << "status line " << Hex(a.status) << " instead of " << Hex(e.status) << "; ";
  return out.str();
}

std::string CompareTones(const Expectation& e, const std::vector<ToneRecord>& log) {
  std::ostringstream out;
  // Unsigned subtraction: the log must not have become shorter since toneCount was taken.
  const std::size_t count = log.size() - e.toneCount;
  // This mode returns before e.tones is looked at, so tones listed there are not required.
  if (e.clicksOnly) {
    for (std::size_t i = e.toneCount; i < log.size(); ++i)
      if (log[i].frequency_hz != 100 || std::abs(log[i].duration_ms - 20) > 1e-6)
        out << "tone " << log[i].frequency_hz << " Hz for " << log[i].duration_ms
            << " ms among the clicks; ";
    return out.str();
  }
  // The counts are compared first, which also keeps the index into e.tones within bounds.
  bool same = count == e.tones.size();
  for (std::size_t i = 0; same && i < count; ++i) {
    const ToneRecord& t = log[e.toneCount + i];
    same = t.frequency_hz == e.tones[i].frequency_hz &&
           std::abs(t.duration_ms - e.tones[i].duration_ms) < 1e-6;
  }
  if (same) return {};
  out << "tones";
  for (std::size_t i = e.toneCount; i < log.size(); ++i)
    out << ' ' << log[i].frequency_hz << '/' << log[i].duration_ms;
  out << " instead of";
  for (const Tone& t : e.tones) out << ' ' << t.frequency_hz << '/' << t.duration_ms;
  return out.str();
}

std::string PieceNameOf(PieceCode code) { return kPieceNames[code + 6]; }

// A pawn going e2 to e4 gives "Pe2- e4 ", the inner space being the letter of the empty target;
// taking a pawn on d5 gives "Pe4-Pd5 ". A promotion shows the new piece's letter, since placed is
// used.
std::string MoveTextOf(const Move& m, PieceCode placed) {
  if (m.castling) return m.to.col > m.from.col ? "0-0" : "0-0-0";
  return std::string{LetterOf(placed)} + SquareName(m.from) + '-' + LetterOf(m.captured) +
         SquareName(m.to) + ' ';
}

// Unlike MoveTextOf, a capture is marked with x and nothing is padded: "Pe4xPd5", "Pe2-e4".
std::string ListedTextOf(const Move& m, PieceCode placed) {
  if (m.castling) return MoveTextOf(m, placed);
  return std::string{LetterOf(placed)} + SquareName(m.from) +
         (m.captured != 0 ? std::string{'x', LetterOf(m.captured)} : std::string{"-"}) +
         SquareName(m.to);
}

std::string DescriptionOf(PieceCode piece, Square from, Square to) {
  return PieceNameOf(piece) + ' ' + SquareName(from) + '-' + SquareName(to);
}

std::string SideEnding(Side sideToMove) {
  return sideToMove == 0 ? ", juegan las blancas." : ", juegan las negras.";
}

void MoveListShadow::Add(Side side, uint8_t moveNumber, bool undoAvailable,
                         const std::string& text) {
  // Moves 0 to 10 fill the eleven rows; from 11 on, White's move scrolls first and takes the last
  // row. After an undo undoAvailable is false, and a White move played again overwrites that row,
  // because the list has already scrolled for this number.
  if (side == 0 && moveNumber > 10 && undoAvailable) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) rows[i] = rows[i + 1];
    rows.back() = {};
  }
  MoveListRow& row = rows[moveNumber < 10 ? moveNumber : 10];
  if (side == 0) {
    row.number = std::to_string(moveNumber);
    row.white = text;
  } else {
    row.black = text;
  }
}

GameSnapshot InitialSnapshot() {
  GameSnapshot s;
  s.board = InitialBoard();
  for (int c = 1; c <= 8; ++c)
    for (int r = 3; r <= 6; ++r) s.moved[(c - 1) * 8 + r - 1] = 1;
  s.cursor = {5, 2};
  s.undoAvailable = true;
  s.status = kNewGameText;
  return s;
}

void StartExpectation(GameModel& model, const GameSnapshot& now, std::size_t toneCount,
                      double now_ms) {
  // Drops the old tones, clicksOnly and input text. The move list and lastCommit stay, since they
  // must outlive a single input.
  model.expect = Expectation{};
  model.expect.state = now;
  model.expect.toneCount = toneCount;
  model.expect.input_ms = now_ms;
}

Choice PredictChoice(GameModel& model, Square square) {
  GameSnapshot& s = model.expect.state;
  if (!s.pieceSelected) {
    if (!OwnPiece(At(s.board, square), s.side)) {
      model.expect.tones.push_back(kEmptyChoiceTone);
      return Choice::EmptyChoice;
    }
    s.pieceSelected = true;
    s.from = square;
    s.selectedPiece = At(s.board, square);
    return Choice::Selected;
  }
  // Tested before legality, so choosing the piece's own square counts as a cancel, not a refused
  // move.
  if (square == s.from) {
    s.pieceSelected = false;
    return Choice::Cancelled;
  }
  if (!IsLegal(s.from, square)) {
    model.expect.tones.push_back(kRefusalTone);
    // While in check the status line keeps its text. Either way the piece stays selected and the
    // cursor returns to it.
    if (!s.inCheck)
      s.status = "Movimiento " + DescriptionOf(s.selectedPiece, s.from, square) + kRefusedEnding;
    s.cursor = s.from;
    return Choice::Refused;
  }
  const Move m = DescribeMove(s.board, s.from, square);
  // Nothing is changed yet: the piece stays selected until PredictCommit is called with the piece
  // chosen.
  if (m.promotion) return Choice::OpensPromotion;
  PredictCommit(model, m, m.piece);
  return Choice::Committed;
}

void PredictCommit(GameModel& model, const Move& m, PieceCode placed) {
  GameSnapshot& s = model.expect.state;
  const Side mover = s.side;
  // The record and the list entry come first because they need the board, move number and
  // undoAvailable as they were before the move.
  model.lastCommit = CommitRecord{m, placed, s.board};
  model.list.Add(mover, s.moveNumber, s.undoAvailable, ListedTextOf(m, placed));
  s.moved[(m.from.col - 1) * 8 + m.from.row - 1] = 1;
  // A piece captured on its starting square is marked just like one that has moved away.
  if (m.captured != 0) s.moved[(m.to.col - 1) * 8 + m.to.row - 1] = 1;
  s.board = BoardAfter(s.board, m, placed);
  s.cursor = m.to;
  s.pieceSelected = false;
  s.side = static_cast<Side>(1 - mover);
  if (mover == 1) ++s.moveNumber;
  s.undoAvailable = true;
  s.lastMove = MoveTextOf(m, placed);
  s.inCheck = SideInCheck(s.board, s.side);
  // Mate is asked only when in check, so a side with no moves but not in check gets the ordinary
  // status text.
  const bool mate = s.inCheck && SideMated(s.board, s.side);
  const std::string description = DescriptionOf(placed, m.from, m.to);
  if (mate) {
    s.checkmate = true;
    s.status =
        std::string("JAQUE MATE") + (s.side == 0 ? ", ganan las negras." : ", ganan las blancas.");
    model.expect.tones.insert(model.expect.tones.end(), kMateTones.begin(), kMateTones.end());
  } else if (s.inCheck) {
    s.status = "JAQUE... " + description + SideEnding(s.side);
    model.expect.tones.insert(model.expect.tones.end(), kCheckTones.begin(), kCheckTones.end());
  } else {
    s.status = "Movimiento " + description + SideEnding(s.side);
  }
}

// Goes back one move only, from lastCommit. It doesn't test undoAvailable, so call it only while
// that is true: a second call would flip the side again. Status, lastMove and inCheck keep what
// the move left.
bool PredictUndo(GameModel& model) {
  GameSnapshot& s = model.expect.state;
  if ((s.moveNumber == 0 && s.side == 0) || s.pieceSelected) {
    model.expect.tones.push_back(kRefusalTone);
    return false;
  }
  const CommitRecord& last = model.lastCommit;
  s.board = last.boardBefore;
  // Matters after a promotion: the promoted piece, not the pawn, stands on the from square. For
  // other moves it writes back the same piece.
  At(s.board, last.move.from) = last.placed;
  // Only the take-back of a castling gives a right back: the king's.
  if (last.move.castling) s.moved[(5 - 1) * 8 + last.move.from.row - 1] = 0;
  s.cursor = last.move.from;
  s.side = static_cast<Side>(1 - s.side);
  // The side is already flipped: taking back Black's move 3, which had raised the number to 4,
  // returns it to 3.
  if (s.side == 1) --s.moveNumber;
  s.checkmate = false;
  s.pieceSelected = false;
  s.undoAvailable = false;
  return true;
}

// Copies field by field instead of assigning the fresh snapshot, because lastMove keeps the
// previous game's text.
void PredictNewGame(GameModel& model) {
  GameSnapshot& s = model.expect.state;
  const GameSnapshot fresh = InitialSnapshot();
  s.board = fresh.board;
  s.moved = fresh.moved;
  s.cursor = fresh.cursor;
  s.pieceSelected = false;
  s.side = 0;
  s.moveNumber = 0;
  s.undoAvailable = true;
  s.inCheck = false;
  s.checkmate = false;
  s.status = kNewGameText;
  model.list.Clear();
}

Square CursorAfterKey(Square cursor, uint8_t scanCode) {
  struct Step {
    uint8_t code;
    int dc, dr;
    bool wraps;
  };
  constexpr Step kSteps[] = {{72, 0, 1, true},  {80, 0, -1, true},  {77, 1, 0, true},
                             {75, -1, 0, true}, {71, -1, 1, false}, {79, -1, -1, false},
                             {73, 1, 1, false}, {81, 1, -1, false}};
  for (const Step& step : kSteps) {
    if (step.code != scanCode) continue;
    Square next{cursor.col + step.dc, cursor.row + step.dr};
    // Adding 7 keeps the remainder from going negative: column 9 becomes 16 % 8 + 1 = 1, and
    // column 0 becomes 7 % 8 + 1 = 8.
    if (step.wraps) return {(next.col + 7) % 8 + 1, (next.row + 7) % 8 + 1};
    // A diagonal step is dropped whole if either coordinate leaves the board: from h4, code 73
    // stays on h4 and doesn't slide to h5.
    const bool inside = next.col >= 1 && next.col <= 8 && next.row >= 1 && next.row <= 8;
    return inside ? next : cursor;
  }
  return cursor;
}
