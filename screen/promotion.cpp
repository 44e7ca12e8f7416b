// The promotion dialog "Coronar": the player picks the piece a pawn on the last row becomes.
#include "screen/promotion.h"

#include "common/short_string.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "game/notation.h"
#include "game/state.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "screen/status_line.h"
#include "toolkit/frames.h"
#include "toolkit/settings.h"

namespace {

constexpr int kLeft = 233, kTop = 200, kRight = 405, kBottom = 273;
constexpr uint8_t kFrameColour = 1;   // blue: the framed candidate
constexpr uint8_t kPanelColour = 10;  // light green: the panel, which erases a frame
constexpr uint16_t kFirstBandX = 240, kBandWidth = 40;
constexpr uint32_t kDoubleClick_ms = 250;

void DrawPromotionWindow() {
  panelColour = kPanelColour;
  DrawWindowFrame(kLeft, kTop, kRight, kBottom, true, "Coronar");
  SetStatusText(Concat({"Corona ", MoveDescription(), ", elija una pieza..."}));
  // Candidates 1 to 4 are the kinds 2 to 5: rook, knight, bishop, queen.
  for (int i = 1; i <= 4; ++i) {
    DrawPieceImage(static_cast<int16_t>((i + 1) * SideSign[game.sideToMove]), 243 + 40 * (i - 1),
                   231);
  }
}

void FrameCandidate(int16_t candidate, uint8_t colour) {
  const int x = 241 + 40 * (candidate - 1);
  SetPointerVisible(false);
  SetColor(colour);
  Rectangle(x, 229, x + 37, 266);
  SetPointerVisible(true);
}

// A press frames the candidate under the pointer; a second press within 250 ms confirms it.
// Only x counts. A press left of the first candidate or right of the last is ignored.
bool HandleMousePress(int16_t& candidate) {
  ReadMouse();
  const uint16_t x = MouseState.mouseX;
  if (x < kFirstBandX || x >= kFirstBandX + 4 * kBandWidth) return false;
  FrameCandidate(candidate, kPanelColour);
  candidate = static_cast<int16_t>((x - kFirstBandX) / kBandWidth + 1);
  FrameCandidate(candidate, kFrameColour);
  WaitMilliseconds(kDoubleClick_ms);
  return MousePressed();
}

// Enter chooses; Right and Left move the frame round the four; other keys change nothing.
bool HandleKey(int16_t& candidate) {
  const uint8_t code = ReadKeyCode();
  if (code == ascii::Enter) return true;
  if (code != 0) return false;
  const uint8_t scanCode = ReadKeyCode();
  FrameCandidate(candidate, kPanelColour);
  if (scanCode == scan::Right) candidate = candidate == 4 ? 1 : candidate + 1;
  if (scanCode == scan::Left) candidate = candidate == 1 ? 4 : candidate - 1;
  FrameCandidate(candidate, kFrameColour);
  return false;
}

}  // namespace

PieceCode ChoosePromotion() {
  const unsigned size = ImageSize(kLeft, kTop, kRight, kBottom);
  void* saved = TakeBlock(size);
  SetPointerVisible(false);
  GetImage(kLeft, kTop, kRight, kBottom, saved);
  DrawPromotionWindow();
  SetPointerVisible(true);
  SetLineStyle(SolidLn, 1, ThickWidth);
  int16_t candidate = 1;
  FrameCandidate(candidate, kFrameColour);
  bool chosen = false;
  do {
    if (!KeyWaiting() && MousePressed()) chosen = HandleMousePress(candidate);
    if (KeyWaiting() && HandleKey(candidate)) chosen = true;
  } while (!chosen);
  SetPointerVisible(false);
  PutImage(kLeft, kTop, saved, CopyPut);
  SetPointerVisible(true);
  ReturnBlock(saved, size);
  // Nothing typed while the dialog was open reaches the main loop.
  while (KeyWaiting()) ReadKeyCode();
  return static_cast<PieceCode>((candidate + 1) * SideSign[game.sideToMove]);
}
