// The tick routine on vector 1Ch: finds the button under the pointer and shows its tip or
// follows its press, leaving the interrupted program's graphics settings as it found them.
#include "toolbar/toolbar_tick.h"

#include "devices/mouse.h"
#include "platform/graph.h"
#include "toolbar/button_hit.h"
#include "toolbar/graphics_state.h"
#include "toolbar/press.h"
#include "toolbar/tip.h"

InterruptHandler savedTickVector = nullptr;
bool pressSeen = false;
uint16_t keyPointerX = 0;
uint16_t keyPointerY = 0;

namespace {

constexpr uint8_t kTickVector = 0x1C;

// From the first button's corner to the last one's hit area; the buttons stand in one row.
bool PointerInToolbarBox() {
  unsigned x = MouseState.mouseX, y = MouseState.mouseY;
  return toolBar.head->x <= x && x <= toolBar.tail->x + kButtonHitRight && toolBar.head->y <= y &&
         y <= toolBar.tail->y + kButtonHitBottom;
}

void VisitButtons() {
  for (ToolButton* b = toolBar.head; b != nullptr; b = b->next) {
    ReadMouse();
    pressSeen = MousePressed();
    SetViewPort(0, 0, 639, 479, true);
    if (PointerInButton(*b) && !pressSeen) ShowTip(*b);
    // ShowTip may have read a new position and a press: test again with what it left.
    if (PointerInButton(*b) && pressSeen) PressButton(*b);
  }
}

}  // namespace

void ResetToolbarVariables() {
  toolBar.Init();
  savedTickVector = nullptr;
  pressSeen = false;
  keyPointerX = 0;
  keyPointerY = 0;
}

void ToolbarStart() {
  pressSeen = false;
  keyPointerX = 0;
  keyPointerY = 0;
}

void WatchToolbar(bool on) {
  if (on) {
    savedTickVector = GetInterruptVector(kTickVector);
    SetInterruptVector(kTickVector, ToolbarTick);
  } else {
    SetInterruptVector(kTickVector, savedTickVector);
  }
}

void ToolbarTick() {
  ReadMouse();
  pressSeen = MousePressed();
  // After a key the routine stays quiet until the pointer has moved in both directions, so
  // that the drawing a key started is not covered by a tip.
  bool movedSinceKey = MouseState.mouseX != keyPointerX && MouseState.mouseY != keyPointerY;
  if (!pressSeen && !movedSinceKey) return;
  if (toolBar.IsEmpty()) return;
  if (KeyIsDown()) {
    RecordKeyPointer();
    return;
  }
  GraphicsState saved;
  SaveGraphicsState(saved);
  ReadMouse();
  if (PointerInToolbarBox()) VisitButtons();
  RestoreGraphicsState(saved);
}
