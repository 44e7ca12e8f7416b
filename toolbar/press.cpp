// A pressed button: drawn pushed in while the mouse button is held over it, up when the
// pointer leaves; its action runs only when the release happens over it.
#include "toolbar/press.h"

#include "devices/mouse.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "toolbar/button_hit.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/frames.h"

namespace {

// The button's picture inside its bevel, saved so it can be shifted and put back.
struct ButtonIcon {
  void* image;
  unsigned size;
};

void DrawButtonBevel(int x1, int y1, int x2, int y2, bool pressed) {
  if (pressed) {
    DrawBevel(x1, y1, x2, y2, 0, 15);
    DrawBevel(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 8, 7);
  } else {
    DrawBevel(x1, y1, x2, y2, 15, 0);
    DrawBevel(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 7, 8);
  }
}

// Down: the bevel sunk and the picture one pixel right and down, over the inner bevel's
// right and bottom lines. Up: the raised bevel and the picture in its place.
void DrawButtonState(const ToolButton& b, const ButtonIcon& icon, bool down) {
  SetPointerVisible(false);
  DrawButtonBevel(b.x, b.y, b.x + kButtonBevelSize, b.y + kButtonBevelSize, down);
  int offset = down ? 3 : 2;
  PutImage(b.x + offset, b.y + offset, icon.image, CopyPut);
  SetPointerVisible(true);
}

void FollowHeldButton(const ToolButton& b, const ButtonIcon& icon) {
  ReadMouse();
  while (MouseState.mouseButtons != 0) {
    while (!PointerInButton(b) && MouseState.mouseButtons != 0) ReadMouse();
    DrawButtonState(b, icon, true);
    do { ReadMouse(); } while (PointerInButton(b) && MouseState.mouseButtons != 0);
    DrawButtonState(b, icon, false);
  }
}

}  // namespace

void PressButton(ToolButton& b) {
  int bx = b.x, by = b.y;
  ButtonIcon icon;
  SetPointerVisible(false);
  icon.size = ImageSize(bx + 2, by + 2, bx + 20, by + 20);
  icon.image = TakeBlock(icon.size);
  GetImage(bx + 2, by + 2, bx + 20, by + 20, icon.image);
  SetPointerVisible(true);

  FollowHeldButton(b, icon);
  pressSeen = false;

  SetPointerVisible(false);
  PutImage(bx + 2, by + 2, icon.image, CopyPut);
  ReturnBlock(icon.image, icon.size);
  DrawButtonBevel(bx, by, bx + kButtonBevelSize, by + kButtonBevelSize, false);
  SetPointerVisible(true);

  if (PointerInButton(b)) b.action();
}
