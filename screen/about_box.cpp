// The about box: the credits picture, and the credit lines typed below it one character at a
// time with a click, over and over, until a key or a mouse button closes the box.
#include "screen/about_box.h"

#include "devices/cursor_shapes.h"
#include "devices/mouse.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "toolkit/bitmap.h"
#include "toolkit/frames.h"
#include "toolkit/settings.h"

const ShortString<36> CreditLines[4] = {
    "Taller de Juegos Quadrivo",
    "Departamento de Juegos de Mesa",
    "Por: el equipo de Quadrivo",
    "quadrivo@example.org",
};

namespace {

constexpr int kLeft = 210, kTop = 120, kRight = 430, kBottom = 380;
constexpr int kTypingX = 219, kTypingY = 360;
constexpr uint32_t kCharacter_ms = 80, kClick_ms = 20, kClick_hz = 100, kLinePause_ms = 250;

void DrawAboutFace() {
  DrawButtonFace(0, kLeft, kTop, kRight, kBottom, false, "");
  DrawSunkenPanel(214, 124, 426, 376, 0);
  DrawBitmap("credits.log", 215, 125, 0);  // with the greys exchanged
  swapGreys = false;
}

// Types one line. Returns early when a key is waiting or, setting stop, on a mouse press.
void TypeCreditLine(const ShortString<36>& line, bool& stop) {
  for (std::size_t j = 0; j < line.Length(); ++j) {
    const char character[2] = {line[j], '\0'};
    OutTextXY(kTypingX + TextWidth(line.View().substr(0, j)), kTypingY, character);
    WaitMilliseconds(kCharacter_ms);
    if (KeyWaiting()) return;
    if (MousePressed()) stop = true;
    if (stop) return;
    if (line[j] != ' ') ToneOn(kClick_hz);
    WaitMilliseconds(kClick_ms);
    ToneOff();
  }
}

void TypeCreditsUntilInput() {
  SetColor(10);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, TopText);
  SetMouseRange(220, 133, 420, 353);
  SetPointerShape(HourglassCursor);
  SetPointerVisible(true);
  int line = 0;
  bool stop = false;
  do {
    TypeCreditLine(CreditLines[line], stop);
    if (KeyWaiting()) return;
    if (MousePressed()) stop = true;
    if (stop) return;
    WaitMilliseconds(kLinePause_ms);
    // The typed letters start two rows below the line's top, so this bar covers them.
    SetFillStyle(SolidFill, 0);
    Bar(215, 362, 424, 372);
    line = line == 3 ? 0 : line + 1;
  } while (!KeyWaiting() && !stop);
}

}  // namespace

void ShowAboutBox() {
  panelColour = 0;
  swapGreys = true;
  const unsigned size = ImageSize(kLeft, kTop, kRight, kBottom);
  void* saved = TakeBlock(size);
  SetPointerVisible(false);
  GetImage(kLeft, kTop, kRight, kBottom, saved);
  DrawAboutFace();
  TypeCreditsUntilInput();
  // The key that closed the box does not reach the main loop.
  while (KeyWaiting()) ReadKeyCode();
  SetPointerVisible(false);
  PutImage(kLeft, kTop, saved, CopyPut);
  ReturnBlock(saved, size);
  SetPointerShape(ArrowCursor);
  SetPointerVisible(true);
  SetMouseRange(0, 0, 640, 480);
}
