// The canvas's cursor from the driver's picture (page.js makes the image).
#include "hosts/web/web_cursor.h"

#include <emscripten.h>

#include <array>

#include "hosts/web/web_frame.h"
#include "platform/pc/mouse_driver.h"

// clang-format off
// The picture's colour indices (-1 shows the canvas), the 16 colours in the canvas's byte
// order and the hot spot; false when the page cannot show it sharp at its scale.
EM_JS(int, PageShowCursor, (const int8_t* pixels, const uint32_t* colours, int hotX, int hotY), {
  return QuadrivoPage.showCursor(HEAP8.slice(pixels, pixels + 256),
                                 HEAPU32.slice(colours >> 2, (colours >> 2) + 16), hotX, hotY) ? 1 : 0;
});
EM_JS(void, PageHideCursor, (), { QuadrivoPage.hideCursor(); });
// clang-format on

namespace {

constexpr int kPointerSize = 16;

PointerPicture Look(PointerPicture picture) {
  picture.x = picture.y = 0;
  return picture;
}

}  // namespace

void PageCursor::PlayerMoved(int x, int y, bool onCanvas) {
  playerX_ = x;
  playerY_ = y;
  playerOnCanvas_ = onCanvas;
  ++playerMoves_;
}

void PageCursor::PlayerLeft() {
  playerOnCanvas_ = false;
  ++playerMoves_;
}

bool PageCursor::Fits(PointerPicture& picture) const {
  if (!playerOnCanvas_ || !PointerAsPicture(picture)) return false;
  if (picture.hotX < 0 || picture.hotX >= kPointerSize || picture.hotY < 0 ||
      picture.hotY >= kPointerSize)
    return false;
  return picture.x == playerX_ && picture.y == playerY_;
}

// A move of the pointer where the cursor shows it changes nothing: the browser has moved it.
bool PageCursor::ChangeWaiting() {
  if (stale_) return true;
  if (mouseDriver.generation == placedGeneration_ && playerMoves_ == placedPlayerMoves_)
    return false;
  PointerPicture picture;
  const bool fits = Fits(picture);
  if (fits != wanted_ || (fits && shown_ && !(Look(picture) == shownLook_))) stale_ = true;
  else {
    placedGeneration_ = mouseDriver.generation;
    placedPlayerMoves_ = playerMoves_;
  }
  return stale_;
}

bool PageCursor::Place() {
  PointerPicture picture;
  wanted_ = Fits(picture);
  const bool sameLook = shown_ && Look(picture) == shownLook_;
  if (!wanted_) Hide();
  else if (stale_ || !sameLook) {
    const std::array<uint32_t, 16> colours = FrameColours(kCanvasLayout);
    shown_ = PageShowCursor(picture.pixels.data(), colours.data(), picture.hotX, picture.hotY) != 0;
    shownLook_ = Look(picture);
  }
  stale_ = false;
  placedGeneration_ = mouseDriver.generation;
  placedPlayerMoves_ = playerMoves_;
  return shown_;
}

void PageCursor::Hide() {
  if (shown_) PageHideCursor();
  shown_ = false;
}
