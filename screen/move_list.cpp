// The list of moves in the status panel. It has no store of its own: earlier moves exist only
// as pixels, and a full list scrolls by copying the screen up one line.
#include "screen/move_list.h"

#include "common/helpers.h"
#include "game/state.h"
#include "platform/graph.h"
#include "platform/heap.h"

namespace {

constexpr int kListTop = 175;
constexpr int kLineHeight = 15;
constexpr int kLastRow = 10;

// Every line up by one; the top line drops out and the bottom line is left blank.
void ScrollMoveList() {
  const unsigned size = ImageSize(420, 190, 590, 340);
  void* block = TakeBlock(size);
  GetImage(420, 190, 590, 340, block);
  PutImage(420, 175, block, CopyPut);
  ReturnBlock(block, size);
  Bar(420, 325, 590, 340);
}

}  // namespace

String ListedMoveText(std::string_view moveText) {
  ShortString<7> shown = moveText;
  // A letter in the fifth place is the captured piece: the dash before it becomes "x".
  if (shown.Length() >= 5 && shown[4] >= 'A' && shown[4] <= 'T') shown.Set(3, 'x');
  return RemoveBlanks(shown);
}

void AddMoveToList() {
  SetTextJustify(LeftText, TopText);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetFillStyle(SolidFill, 7);
  // After a take-back the replacement goes on the same line, so nothing scrolls.
  if (game.moveNumber > kLastRow && game.sideToMove == 0 && game.undoAvailable) ScrollMoveList();
  SetColor(0);
  const String text = ListedMoveText(game.lastMove);
  const int row = game.moveNumber < kLastRow ? game.moveNumber : kLastRow;
  const int y = kListTop + kLineHeight * row;
  if (game.sideToMove == 0) {
    OutTextXY(420, y, IntToText(game.moveNumber));
    if (!game.undoAvailable) Bar(460, y, 540, y + kLineHeight);
    OutTextXY(460, y, text);
  } else {
    if (!game.undoAvailable) Bar(540, y, 590, y + kLineHeight);
    OutTextXY(540, y, text);
  }
}
