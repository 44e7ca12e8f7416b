/*
 * Counts down from maxScale until the framed screen fits both ways.
 */
#include "hosts/sdl/window_fit.h"

#include "platform/pc/screen_size.h"

int ScaleToFit(int usableWidth, int usableHeight, FrameBorders borders, int maxScale) {
  int scale = maxScale;
  while (scale > 1 && (kScreenWidth * scale + borders.left + borders.right > usableWidth ||
                       kScreenHeight * scale + borders.top + borders.bottom > usableHeight))
    --scale;
  // A maxScale below 1 skips the loop, so 0 still gives 1.
  return scale < 1 ? 1 : scale;
}
