// The mouse driver's pointer drawn by the window system as the window's cursor, where that is
// exact: the driver's picture at the window's scale, in the colours the frame would give it.
// The window system then moves it with the player's mouse without waiting for the program, as
// the driver once drew it from its interrupt, and nothing of it goes through the picture.
// The cursor's hot spot is placed within the hot spot's block of window pixels where the
// player's pointer is, so the picture lands on the frame's pixel grid exactly where the frame
// would compose it; a move to another place within a block takes another of these cursors.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/frame.h"

class ServerPointer {
 public:
  ServerPointer() = default;
  ~ServerPointer() { Clear(); }
  ServerPointer(const ServerPointer&) = delete;
  ServerPointer& operator=(const ServerPointer&) = delete;

  // Shows the picture as the window's cursor, each pixel as scale x scale window pixels in
  // colours (0xAARRGGBB, opaque), its hot spot (offsetX, offsetY) window pixels into the hot
  // spot's block. False (and the cursor hidden) when the window system cannot make it.
  bool Show(const PointerPicture& picture, const std::array<uint32_t, 16>& colours, int scale,
            int offsetX, int offsetY);
  // The window's cursor invisible again: the frame composes the pointer.
  void Hide();
  bool Shown() const { return shown_; }
  // The offsets the cursor shown was made for.
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }
  // Hidden, and every cursor made freed: before the window and the video go.
  void Clear();

 private:
  struct Look {
    PointerPicture picture;  // its position left at 0
    std::array<uint32_t, 16> colours{};
    int scale = 0, offsetX = 0, offsetY = 0;
    bool operator==(const Look&) const = default;
    bool SameButOffsets(const Look& other) const {
      return picture == other.picture && colours == other.colours && scale == other.scale;
    }
  };
  struct Made {
    Look look;
    SDL_Cursor* cursor = nullptr;
  };
  static SDL_Cursor* Make(const Look& look);

  std::vector<Made> made_;  // the cursors of one picture, one for each offset used
  SDL_Cursor* current_ = nullptr;
  bool shown_ = false;
  int offsetX_ = 0, offsetY_ = 0;
};
