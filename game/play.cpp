// The two choices of a move: picking up a piece, then choosing its target, which cancels,
// refuses or commits the move. This is the only place where a move is made on the board.
#include "game/play.h"

#include "common/helpers.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "game/board_layout.h"
#include "game/check.h"
#include "game/moves.h"
#include "game/notation.h"
#include "game/state.h"
#include "game/tones.h"
#include "platform/graph.h"
#include "screen/main_screen.h"
#include "screen/messages.h"
#include "screen/move_list.h"
#include "screen/promotion.h"
#include "screen/status_line.h"

namespace {

bool AtFromSquare() { return game.cursorCol == game.fromCol && game.cursorRow == game.fromRow; }

// Tries the move on the board array alone (a castling moves only the king here) and tells
// whether it leaves the mover's king unattacked. Board and inCheck come back as they were.
bool TrialKeepsKingSafe() {
  BoardBackup = Board;
  savedCheck = game.inCheck;
  Board[game.fromCol][game.fromRow] = 0;
  Board[game.cursorCol][game.cursorRow] = game.selectedPiece;
  TestCheck();
  const bool safe = !game.inCheck;
  Board = BoardBackup;
  game.inCheck = savedCheck;
  return safe;
}

void CancelSelection() {
  game.pieceSelected = false;
  SetPointerVisible(false);
  PutPiece(game.cursorCol, game.cursorRow, 0);
  PutPiece(game.cursorCol, game.cursorRow, game.selectedPiece);
  SetPointerVisible(true);
  DrawCursorFrame(CursorColour);
  game.selectedPiece = 0;
}

// While the mover stands in check the status line and message box keep the check message.
void RefuseMove() {
  Sound(kRefusedTone);
  EraseCursorFrame();
  if (!game.inCheck) {
    SetStatusText(Concat({"Movimiento ", MoveDescription(),
                          " no permitido...,int\x82ntelo de nuevo."}));  // inténtelo
    ShowRefusedMessage();
  }
  game.cursorCol = game.fromCol;
  game.cursorRow = game.fromRow;
  DrawCursorFrame(CursorColour);
}

// The king has gone two columns: its rook jumps over it. MovedMap is not changed for the
// rook's squares.
void MoveCastlingRook() {
  const int16_t col = game.cursorCol;
  const int16_t row = game.cursorRow;
  if (col == game.fromCol - 2) {
    game.castlingRook = Board[col - 2][row];
    PutPiece(col - 2, row, 0);
    PutPiece(col + 1, row, game.castlingRook);
    game.castledLong = true;
  }
  if (col == game.fromCol + 2) {
    game.castlingRook = Board[col + 1][row];
    PutPiece(col + 1, row, 0);
    PutPiece(col - 1, row, game.castlingRook);
    game.castledShort = true;
  }
}

// The piece leaves its square, a castling rook comes across, the move is written and listed,
// a captured piece is taken off and the piece is drawn on its target.
void MakeMoveOnBoard() {
  game.castledShort = false;
  game.castledLong = false;
  if (IsPawn(game.selectedPiece) && (game.cursorRow == 1 || game.cursorRow == 8))
    game.selectedPiece = ChoosePromotion();
  MovedMap[game.fromCol][game.fromRow] = 1;
  SetPointerVisible(false);
  PutPiece(game.fromCol, game.fromRow, 0);
  if (IsKing(game.selectedPiece)) MoveCastlingRook();
  ComposeLastMove();
  AddMoveToList();
  game.undoAvailable = true;
  if (Board[game.cursorCol][game.cursorRow] != 0) {
    MovedMap[game.cursorCol][game.cursorRow] = 1;
    PutPiece(game.cursorCol, game.cursorRow, 0);
  }
  PutPiece(game.cursorCol, game.cursorRow, game.selectedPiece);
  SetPointerVisible(true);
  game.pieceSelected = false;
}

// Falling tones from 575 Hz down to 100 Hz, then a closing one.
void PlayFanfare() {
  for (loopI = 1; loopI <= kFanfareNotes; ++loopI) Sound(FanfareNote(loopI));
  Sound(kFanfareClosingTone);
}

// The status line, message box and tones after the turn has passed. Checkmate is looked for
// only when the side now to move stands in check, so a stalemate is never announced.
void AnnounceMove() {
  TestCheck();
  if (game.inCheck) TestCheckmate();
  game.statusText = "";
  if (game.checkmate) {
    game.statusText = Concat(
        {"JAQUE MATE", game.sideToMove == 0 ? ", ganan las negras." : ", ganan las blancas."});
    ShowMateMessage();
    PlayFanfare();
  } else {
    if (game.inCheck) {
      game.statusText = "JAQUE... ";
      ShowCheckMessage();
      for (const GameTone& tone : kCheckGivenTones) Sound(tone);
    } else {
      game.statusText = "Movimiento ";
    }
    game.statusText += MoveDescription();
    game.statusText += game.sideToMove == 0 ? ", juegan las blancas." : ", juegan las negras.";
    if (!game.inCheck) ShowTurnMessage();
  }
  SetStatusText(game.statusText);
}

void CommitMove() {
  MakeMoveOnBoard();
  game.sideToMove = static_cast<Side>(1 - game.sideToMove);
  if (game.sideToMove == 0) ++game.moveNumber;
  DrawTurnLine();
  AnnounceMove();
}

}  // namespace

void SelectPiece() {
  const PieceCode code = Board[game.cursorCol][game.cursorRow];
  const bool ownPiece = game.sideToMove == 0 ? code > 0 : code < 0;
  if (!ownPiece) {
    Sound(kNotOwnPieceTone);
    return;
  }
  game.selectedPiece = code;
  const int x0 = SquareLeft(game.cursorCol);
  const int y0 = SquareTop(game.cursorRow);
  SetFillStyle(SolidFill, SelectionColour);
  SetPointerVisible(false);
  Bar(x0 + 1, y0 + 1, x0 + 38, y0 + 38);
  PutPiece(game.cursorCol, game.cursorRow, game.selectedPiece);
  SetPointerVisible(true);
  game.pieceSelected = true;
  game.fromCol = game.cursorCol;
  game.fromRow = game.cursorRow;
  if (!game.checkmate) ShowTurnMessage();
  ClearTargets();
  MarkTargets(game.fromCol, game.fromRow, game.selectedPiece);
}

// The cursor frame is left for the caller to redraw after a commit.
void ChooseTarget() {
  if (AtFromSquare()) {
    CancelSelection();
    return;
  }
  bool reachable = TargetMap[game.cursorCol][game.cursorRow] != 0;
  if (reachable) reachable = TrialKeepsKingSafe();
  if (reachable) {
    CommitMove();
  } else {
    RefuseMove();
  }
}
