// Canvas positions to screen pixels; mouse and finger events to the program's pointer.
#include "hosts/web/web_pointer.h"

#include <array>
#include <cmath>

#include "platform/pc/vga.h"

namespace {

// DOM button bits and the driver's buttons they are: main left, secondary right, middle.
struct ButtonBit {
  int domBit;
  int driverButton;
};
constexpr std::array<ButtonBit, 3> kButtonBits = {{{1, 0}, {2, 1}, {4, 2}}};

PageEvent Moved(const DomPointer& pointer) {
  PageEvent event;
  event.kind = PageEvent::Kind::PointerMoved;
  event.x = pointer.x;
  event.y = pointer.y;
  event.touch = pointer.touch;
  event.onCanvas = pointer.onCanvas;
  return event;
}

PageEvent ButtonChanged(int driverButton, bool down, bool touch) {
  PageEvent event;
  event.kind = PageEvent::Kind::Button;
  event.button = driverButton;
  event.down = down;
  event.touch = touch;
  return event;
}

}  // namespace

int CanvasToScreen(double position_css, double shownSize_css, int screenSize) {
  // Written as a negated test so that NaN is caught too, and zero never reaches the division
  // below.
  if (!(shownSize_css > 0)) return 0;  // not laid out yet
  // A 640-pixel side shown 1280 CSS pixels long puts position 101 at 50.5, floored to pixel 50.
  const double pixel = std::floor(position_css * screenSize / shownSize_css);
  if (!(pixel > 0)) return 0;
  // Both limits are tested while the value is still a double, since converting one outside int's
  // range is undefined.
  if (pixel >= screenSize - 1) return screenSize - 1;
  return static_cast<int>(pixel);
}

void PointerTranslator::Translate(const DomPointer& pointer, double now_ms, PageInput& input) {
  if (pointer.touch) TranslateFinger(pointer, now_ms, input);
  else TranslateMouse(pointer, now_ms, input);
}

// A cancelled mouse gesture lets every button go where it is.
void PointerTranslator::TranslateMouse(const DomPointer& pointer, double now_ms, PageInput& input) {
  const bool cancelled = pointer.kind == DomPointer::Kind::Cancel;
  // A cancel's position is not passed on; only the button releases below come of it.
  if (!cancelled) input.Push(Moved(pointer), now_ms);
  const int held = cancelled ? 0 : pointer.buttons;
  for (const ButtonBit& bit : kButtonBits) {
    const bool down = (held & bit.domBit) != 0;
    // Only differences from the last mask are sent: going from 1 to 3 presses driver button 1 and
    // leaves button 0 alone.
    if (down == ((mouseButtons_ & bit.domBit) != 0)) continue;
    input.Push(ButtonChanged(bit.driverButton, down, false), now_ms);
  }
  mouseButtons_ = held;
}

void PointerTranslator::TranslateFinger(const DomPointer& pointer, double now_ms,
                                        PageInput& input) {
  switch (pointer.kind) {
    case DomPointer::Kind::Down:
      if (fingerDown_) return;
      fingerDown_ = true;
      input.Push(Moved(pointer), now_ms);
      // The move is pushed first, so that the press lands at the finger's place.
      input.Push(ButtonChanged(0, true, true), now_ms, kTapPressGap_ms);
      return;
    case DomPointer::Kind::Move:
      // A touch move with no finger down, such as a hovering pen's, sends nothing.
      if (fingerDown_) input.Push(Moved(pointer), now_ms);
      return;
    case DomPointer::Kind::Up:
    case DomPointer::Kind::Cancel:
      // A lift without a recorded press sends nothing, so that releases stay paired with presses.
      if (!fingerDown_) return;
      fingerDown_ = false;
      input.Push(ButtonChanged(0, false, true), now_ms, kTapReleaseGap_ms);
      input.Push(
          Moved(DomPointer{DomPointer::Kind::Move, kScreenWidth - 1, kScreenHeight - 1, 0, true}),
          now_ms, kTapLiftGap_ms);
      return;
  }
}
