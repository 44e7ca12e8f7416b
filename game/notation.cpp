// The readable move description, the move text of lastMove, and the take-back of the last move.
#include "game/notation.h"

#include "common/helpers.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "game/board_layout.h"
#include "game/tones.h"
#include "screen/main_screen.h"
#include "screen/messages.h"

namespace {

char ColumnLetter(int column) { return static_cast<char>(96 + column); }
char RowDigit(int row) { return static_cast<char>(48 + row); }
int16_t ColumnOf(char letter) { return static_cast<int16_t>(static_cast<uint8_t>(letter) - 96); }
int16_t RowOf(char digit) { return static_cast<int16_t>(static_cast<uint8_t>(digit) - 48); }

// The king and rook of a castling go home; the king gets its castling right back. The castling
// was made by the side that is not to move now.
void UndoCastling(const ShortString<7>& s) {
  const int16_t r = game.sideToMove == 1 ? 1 : 8;
  game.cursorCol = 5;
  game.cursorRow = r;
  if (s == "0-0") {
    const PieceCode rook = Board[6][r];
    PutPiece(6, r, 0);
    PutPiece(8, r, rook);
    game.fromCol = 7;
  } else {
    const PieceCode rook = Board[4][r];
    PutPiece(4, r, 0);
    PutPiece(1, r, rook);
    game.fromCol = 3;
  }
  MovedMap[5][r] = 0;
  game.selectedPiece = Board[game.fromCol][r];
  PutPiece(game.fromCol, r, 0);
  PutPiece(5, r, game.selectedPiece);
}

// The moved piece goes back in its present form (a promoted piece stays promoted); a captured
// piece comes back in the colour of the side now to move, the side that lost it.
void UndoOrdinaryMove(const ShortString<7>& s) {
  game.cursorCol = ColumnOf(s[5]);
  game.cursorRow = RowOf(s[6]);
  game.selectedPiece = Board[game.cursorCol][game.cursorRow];
  PutPiece(game.cursorCol, game.cursorRow, 0);
  PutPiece(game.cursorCol, game.cursorRow, LetterToPieceCode(s[4]));
  game.fromCol = game.cursorCol;
  game.fromRow = game.cursorRow;
  game.cursorCol = ColumnOf(s[1]);
  game.cursorRow = RowOf(s[2]);
  PutPiece(game.cursorCol, game.cursorRow, game.selectedPiece);
}

}  // namespace

String MoveDescription() {
  const char from[2] = {ColumnLetter(game.fromCol), RowDigit(game.fromRow)};
  const char to[2] = {ColumnLetter(game.cursorCol), RowDigit(game.cursorRow)};
  return Concat({PieceName(game.selectedPiece), " ", std::string_view(from, 2), "-",
                 std::string_view(to, 2)});
}

PieceCode LetterToPieceCode(char letter) {
  PieceCode kind = NoPiece;
  switch (letter) {
    case 'P': kind = Pawn; break;
    case 'T': kind = Rook; break;
    case 'C': kind = Knight; break;
    case 'A': kind = Bishop; break;
    case 'D': kind = Queen; break;
    case 'R': kind = King; break;
    default: break;
  }
  return game.sideToMove == 1 ? static_cast<PieceCode>(-kind) : kind;
}

void ComposeLastMove() {
  if (game.castledShort) {
    game.lastMove = "0-0";
  } else if (game.castledLong) {
    game.lastMove = "0-0-0";
  } else {
    const char text[8] = {PieceLetter(game.selectedPiece),
                          ColumnLetter(game.fromCol),
                          RowDigit(game.fromRow),
                          '-',
                          PieceLetter(Board[game.cursorCol][game.cursorRow]),
                          ColumnLetter(game.cursorCol),
                          RowDigit(game.cursorRow),
                          ' '};
    game.lastMove = std::string_view(text, 8);
  }
}

// Works from lastMove and the board alone; only one move can be taken back. MovedMap (but for
// a castling king's square), inCheck, lastMove, the castling flags, the status line and the
// move list keep what the undone move left.
void UndoLastMove() {
  if ((game.moveNumber == 0 && game.sideToMove == 0) || game.pieceSelected) {
    Sound(kRefusedTone);
    return;
  }
  const ShortString<7> s = game.lastMove;
  EraseCursorFrame();
  SetPointerVisible(false);
  if (s.View().substr(0, 3) == "0-0") {
    UndoCastling(s);
  } else {
    UndoOrdinaryMove(s);
  }
  SetPointerVisible(true);
  DrawCursorFrame(CursorColour);
  game.sideToMove = static_cast<Side>(1 - game.sideToMove);
  if (game.sideToMove == 1) --game.moveNumber;
  ShowTurnMessage();
  game.checkmate = false;
  DrawTurnLine();
  game.pieceSelected = false;
  game.undoAvailable = false;
}
