// The mouse driver: one record of state and a dispatcher over the function number in AX.
#include "platform/pc/mouse_driver.h"

#include <algorithm>

#include "platform/pc/bus.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"

MouseDriverState mouseDriver;

namespace {

// The pointer a reset gives: an arrow pointing up and left, hot spot at its tip.
constexpr std::array<uint16_t, 16> kArrowScreenMask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F};
constexpr std::array<uint16_t, 16> kArrowCursorMask = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

constexpr int kButtons = 3;

// What the last function 3 reported, so that an unchanged answer counts as a quiet poll.
struct LastReport {
  int x = -1, y = -1;
  uint16_t buttons = 0xFFFF;
} lastReport;

void PointerLookChanged() {
  ++mouseDriver.generation;
  NoteScreenChange();
}

// Moves the pointer to the nearest point of the range; a visible move is a screen change.
void PlacePointer(int x, int y) {
  x = std::clamp(x, mouseDriver.minX, mouseDriver.maxX);
  y = std::clamp(y, mouseDriver.minY, mouseDriver.maxY);
  if (x == mouseDriver.x && y == mouseDriver.y) return;
  mouseDriver.x = x;
  mouseDriver.y = y;
  NoteActivity();
  if (MousePointerShown()) PointerLookChanged();
}

// The driver's range follows the video mode: 640 x 480 pixels in mode 12h; in the text mode
// the virtual screen is 640 x 200 (8 x 8 pixels per character cell).
void FullRange() {
  mouseDriver.minX = 0;
  mouseDriver.maxX = kScreenWidth - 1;
  mouseDriver.minY = 0;
  mouseDriver.maxY = vga.mode == 0x12 ? kScreenHeight - 1 : 199;
}

void Reset(Registers& r) {
  const bool wasShown = MousePointerShown();
  mouseDriver.hideCounter = -1;
  FullRange();
  mouseDriver.x = (mouseDriver.minX + mouseDriver.maxX + 1) / 2;
  mouseDriver.y = (mouseDriver.minY + mouseDriver.maxY + 1) / 2;
  mouseDriver.screenMask = kArrowScreenMask;
  mouseDriver.cursorMask = kArrowCursorMask;
  mouseDriver.hotX = 0;
  mouseDriver.hotY = 0;
  mouseDriver.pressCount.fill(0);
  mouseDriver.pressX.fill(0);
  mouseDriver.pressY.fill(0);
  lastReport = LastReport{};
  NoteActivity();
  if (wasShown) PointerLookChanged();
  r.ax = 0xFFFF;  // a driver is installed
  r.bx = 2;       // with two buttons
}

void Show() {
  if (mouseDriver.hideCounter >= 0) return;  // never above 0: extra shows are not banked
  ++mouseDriver.hideCounter;
  NoteActivity();
  if (MousePointerShown()) PointerLookChanged();
}

void Hide() {
  const bool wasShown = MousePointerShown();
  --mouseDriver.hideCounter;
  NoteActivity();
  if (wasShown) PointerLookChanged();
}

// A quiet reading may let the host wait for input; the answer is then what holds after the
// wait, so that a click arriving meanwhile is never counted by function 5 at the position
// reported before it.
void ReadPositionAndButtons(Registers& r) {
  HostPumpEvents();
  if (mouseDriver.x == lastReport.x && mouseDriver.y == lastReport.y &&
      mouseDriver.buttons == lastReport.buttons)
    QuietPoll();
  r.bx = mouseDriver.buttons;
  r.cx = static_cast<uint16_t>(mouseDriver.x);
  r.dx = static_cast<uint16_t>(mouseDriver.y);
  if (mouseDriver.x == lastReport.x && mouseDriver.y == lastReport.y &&
      mouseDriver.buttons == lastReport.buttons)
    return;
  lastReport = LastReport{mouseDriver.x, mouseDriver.y, mouseDriver.buttons};
  NoteActivity();
}

// Function 5 answers for button BX: AX the buttons held, BX its presses since the last query
// (the count is cleared), CX, DX where it was last pressed. It takes no new input from the
// host: a move and a press that arrive together are then seen by the next position reading
// first, and a press is never counted for a position read before it arrived.
void ReadPressCount(Registers& r) {
  const int button = r.bx;
  r.ax = mouseDriver.buttons;
  if (button >= kButtons) {
    r.bx = r.cx = r.dx = 0;
    QuietPoll();
    return;
  }
  r.bx = mouseDriver.pressCount[button];
  r.cx = static_cast<uint16_t>(mouseDriver.pressX[button]);
  r.dx = static_cast<uint16_t>(mouseDriver.pressY[button]);
  mouseDriver.pressCount[button] = 0;
  if (r.bx == 0) {
    QuietPoll();
    return;
  }
  NoteActivity();
}

// Functions 7 and 8: limits in CX and DX, either order; the pointer is brought inside them.
void SetLimits(Registers& r, int& low, int& high) {
  const int a = static_cast<int16_t>(r.cx), b = static_cast<int16_t>(r.dx);
  low = std::min(a, b);
  high = std::max(a, b);
  NoteActivity();
  PlacePointer(mouseDriver.x, mouseDriver.y);
}

// Function 9: hot spot BX, CX; ES:DX holds 16 screen-mask words then 16 cursor-mask words,
// each low byte first.
void SetGraphicsPointer(Registers& r) {
  const auto* bytes = static_cast<const uint8_t*>(r.esdx);
  if (!bytes) return;
  std::array<uint16_t, 16> screen{}, cursor{};
  for (int row = 0; row < 16; ++row) {
    screen[row] = static_cast<uint16_t>(bytes[2 * row] | (bytes[2 * row + 1] << 8));
    cursor[row] = static_cast<uint16_t>(bytes[32 + 2 * row] | (bytes[32 + 2 * row + 1] << 8));
  }
  const int hotX = static_cast<int16_t>(r.bx), hotY = static_cast<int16_t>(r.cx);
  if (screen == mouseDriver.screenMask && cursor == mouseDriver.cursorMask &&
      hotX == mouseDriver.hotX && hotY == mouseDriver.hotY)
    return;  // the same pointer again: nothing visible changes
  mouseDriver.screenMask = screen;
  mouseDriver.cursorMask = cursor;
  mouseDriver.hotX = hotX;
  mouseDriver.hotY = hotY;
  NoteActivity();
  if (MousePointerShown()) PointerLookChanged();
}

}  // namespace

void MouseInterrupt(Registers& r) {
  PollPoint();
  switch (r.ax) {
    case 0: Reset(r); break;                   // reset, hide, centre, arrow
    case 1: Show(); break;                     // show the pointer (hide counter + 1)
    case 2: Hide(); break;                     // hide the pointer (hide counter - 1)
    case 3: ReadPositionAndButtons(r); break;  // BX buttons, CX x, DX y
    case 5: ReadPressCount(r); break;          // presses of button BX
    case 7: SetLimits(r, mouseDriver.minX, mouseDriver.maxX); break;  // x range CX..DX
    case 8: SetLimits(r, mouseDriver.minY, mouseDriver.maxY); break;  // y range CX..DX
    case 9: SetGraphicsPointer(r); break;  // pointer masks at ES:DX, hot spot BX, CX
    default: break;
  }
}

void ResetMouseDriver() {
  const uint64_t generation = mouseDriver.generation;
  mouseDriver = MouseDriverState{};
  mouseDriver.screenMask = kArrowScreenMask;
  mouseDriver.cursorMask = kArrowCursorMask;
  mouseDriver.generation = generation + 1;
  FullRange();
  mouseDriver.x = (mouseDriver.minX + mouseDriver.maxX + 1) / 2;
  mouseDriver.y = (mouseDriver.minY + mouseDriver.maxY + 1) / 2;
  lastReport = LastReport{};
}

void MousePointerMoved(int x, int y) { PlacePointer(x, y); }

void MouseButtonChanged(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  const uint16_t bit = static_cast<uint16_t>(1u << button);
  if (down == ((mouseDriver.buttons & bit) != 0)) return;  // no change (a repeated report)
  if (down) {
    mouseDriver.buttons |= bit;
    ++mouseDriver.pressCount[button];
    mouseDriver.pressX[button] = mouseDriver.x;
    mouseDriver.pressY[button] = mouseDriver.y;
  } else {
    mouseDriver.buttons &= static_cast<uint16_t>(~bit);
  }
  NoteActivity();
}

bool MousePointerShown() { return mouseDriver.hideCounter >= 0; }

uint8_t ComposePointerPixel(uint8_t screenIndex, int row, int col) {
  if (row < 0 || row > 15 || col < 0 || col > 15) return screenIndex;
  const int shift = 15 - col;  // bit 15 is the leftmost pixel
  const uint8_t andBits = ((mouseDriver.screenMask[row] >> shift) & 1) ? 0x0F : 0x00;
  const uint8_t xorBits = ((mouseDriver.cursorMask[row] >> shift) & 1) ? 0x0F : 0x00;
  return static_cast<uint8_t>((screenIndex & andBits) ^ xorBits);
}
