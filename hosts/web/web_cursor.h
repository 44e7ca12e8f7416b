// The mouse driver's pointer shown by the browser as the canvas's cursor, where that is exact:
// the driver's picture at the page's scale, in the colours the frame would give it. The browser
// then moves it with the player's mouse without the program, as the driver once drew it from
// its interrupt, and a move of the pointer draws nothing on the canvas. Held by a range, moved
// by the program, hidden, inverting what is under it, cut at the screen's edge, left behind as
// the player's pointer left the canvas, or on a scale the browser cannot show sharp, the frame
// composes the pointer as before.
#pragma once

#include <cstdint>

#include "platform/pc/frame.h"

class PageCursor {
 public:
  // The player's pointer moved to the screen pixel (x, y), on the canvas or beside it.
  void PlayerMoved(int x, int y, bool onCanvas);
  // The player's pointer left the canvas (or a finger played): the driver's pointer stays.
  void PlayerLeft();
  // The page's scale changed: the cursor is made again for it, or given up.
  void ScaleChanged() { stale_ = true; }
  // Whether the cursor must change with the next frame (it goes with the frame, so that the
  // pointer is never shown twice nor missing). Cheap enough to ask at every poll.
  bool ChangeWaiting();
  // Before a frame: the cursor shows the pointer where it fits, else it is hidden. True while
  // it shows it (the frame leaves the pointer out then).
  bool Place();
  // Hidden for good: the frame composes the pointer.
  void Hide();

 private:
  bool Fits(PointerPicture& picture) const;

  int playerX_ = 0, playerY_ = 0;
  bool playerOnCanvas_ = false;
  uint64_t playerMoves_ = 0, placedPlayerMoves_ = 0;
  uint64_t placedGeneration_ = ~uint64_t{0};
  bool stale_ = false;
  bool wanted_ = false;       // it fitted when last placed
  bool shown_ = false;        // the page shows it
  PointerPicture shownLook_;  // its position left at 0
};
