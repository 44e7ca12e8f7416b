// The message box of the status panel: a piece picture, an icon and a short message.
#include "screen/messages.h"

#include "common/short_string.h"
#include "game/board.h"
#include "game/notation.h"
#include "game/state.h"
#include "platform/graph.h"
#include "toolkit/bitmap.h"

namespace {

// Each message repaints the same box: it clears it, draws one or two pieces and an icon, then sets
// the text style and writes. What is shown comes from the game state at the time of the call, so
// sideToMove and selectedPiece must be current by then.
void ClearMessageBox() {
  SetFillStyle(SolidFill, 8);
  // One pixel inside the bevel that DrawStatusPanel draws at 410, 360, 600, 410, so the frame
  // survives clearing.
  Bar(411, 361, 599, 409);
}

void SetMessageText(int size, int colour) {
  SetTextStyle(SmallFont, HorizDir, size);
  SetTextJustify(LeftText, BottomText);
  SetColor(colour);
}

// Sides are numbered 0 and 1, so subtracting from 1 swaps them.
Side OtherSide() { return static_cast<Side>(1 - game.sideToMove); }

}  // namespace

void ShowTurnMessage() {
  ClearMessageBox();
  // With nothing selected, the bare sign serves as the code of kind 1 in the mover's colour.
  DrawPieceImage(game.pieceSelected ? game.selectedPiece : SideSign[game.sideToMove], 415, 368);
  DrawBitmap("arrow2.ico", 445, 370, 3);
  SetMessageText(4, 15);
  OutTextXY(490, 380, "Juegan las fichas");
  OutTextXY(490, 395, Concat({SideNames[game.sideToMove], "."}));
}

void ShowRefusedMessage() {
  ClearMessageBox();
  DrawPieceImage(game.selectedPiece, 415, 368);
  DrawBitmap("arrow1.ico", 422, 377, 3);
  SetMessageText(4, 15);
  // The piece name without its colour letter: "Movimiento Peon e2-e5".
  const String description = MoveDescription();
  OutTextXY(458, 380, Concat({"Movimiento ", description.View().substr(1)}));
  OutTextXY(458, 395, "NO permitido.    ");
}

void ShowCheckMessage() {
  ClearMessageBox();
  DrawPieceImage(static_cast<int16_t>(SideSign[game.sideToMove] * King), 415, 368);
  DrawPieceImage(game.selectedPiece, 480, 368);
  DrawBitmap("jaque.ico", 449, 371, 3);
  SetMessageText(6, 11);
  // Written twice, one pixel apart in one colour, to thicken the letters.
  OutTextXY(515, 396, "Jaque!");
  OutTextXY(516, 395, "Jaque!");
}

// Expects sideToMove to be the losing side: when it is 0, side 1 supplies the king and the
// winner's name.
void ShowMateMessage() {
  ClearMessageBox();
  DrawPieceImage(static_cast<int16_t>(SideSign[OtherSide()] * King), 415, 368);
  DrawBitmap("jMate.ico", 427, 374, 3);
  SetMessageText(6, 10);
  OutTextXY(465, 380, "Jaque Mate...!");
  OutTextXY(466, 381, "Jaque Mate...!");
  SetMessageText(4, 15);
  OutTextXY(465, 397, Concat({"Ganan las ", SideNames[OtherSide()], "."}));
}
