// The tip: after a short rest on a button its caption appears in a yellow box beside the
// pointer and stays while the pointer remains inside the button.
#include "toolbar/tip.h"

#include "devices/mouse.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "platform/timer.h"
#include "toolbar/button_hit.h"
#include "toolbar/toolbar_tick.h"

namespace {

constexpr int kTipWaitPasses = 301;  // 1 ms each

// Waits for the pointer to rest; a key or a press ends the wait early.
void WaitBeforeTip() {
  for (int counter = 0; counter < kTipWaitPasses; ++counter) {
    WaitMilliseconds(1);
    pressSeen = MousePressed();
    ReadMouse();
    if (KeyIsDown()) {
      RecordKeyPointer();
      return;
    }
    if (pressSeen) return;
  }
}

void HoldTip(const ToolButton& b) {
  while (PointerInButton(b) && !pressSeen) {
    ReadMouse();
    pressSeen = MousePressed();
    if (KeyIsDown()) {
      RecordKeyPointer();
      return;
    }
  }
}

void DrawFramedBox(int x1, int y1, int x2, int y2, uint8_t fill, uint8_t border) {
  SetFillStyle(SolidFill, fill);
  Bar(x1, y1, x2, y2);
  SetColor(border);
  Rectangle(x1, y1, x2, y2);
}

}  // namespace

void ShowTip(ToolButton& b) {
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, TopText);
  SetLineStyle(SolidLn, 1, 0);
  WaitBeforeTip();
  ShortString<41> widthSample = b.caption;
  widthSample += 'M';  // the extra letter gives the box its margin
  int w = TextWidth(widthSample);
  int h = TextHeight("M");
  ReadMouse();
  if (pressSeen || !PointerInButton(b) || MouseState.mouseX == keyPointerX ||
      MouseState.mouseY == keyPointerY) {
    return;
  }
  int px = MouseState.mouseX, py = MouseState.mouseY;
  int x1 = px + 10, y1 = py + 11, x2 = px + w + 3, y2 = py + 14 + h;

  SetPointerVisible(false);
  unsigned size = ImageSize(x1, y1, x2, y2);
  void* under = TakeBlock(size);
  GetImage(x1, y1, x2, y2, under);
  DrawFramedBox(x1, y1, x2, y2, 14, 0);
  SetColor(0);
  OutTextXY(px + 11, py + 11, b.caption);
  SetPointerVisible(true);

  HoldTip(b);

  SetPointerVisible(false);
  PutImage(x1, y1, under, CopyPut);
  ReturnBlock(under, size);
  SetPointerVisible(true);
}
