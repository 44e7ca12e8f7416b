// Canvas positions to screen pixels.
#include "hosts/web/web_pointer.h"

#include <cmath>

int CanvasToScreen(double position_css, double shownSize_css, int screenSize) {
  if (!(shownSize_css > 0)) return 0;  // not laid out yet
  const double pixel = std::floor(position_css * screenSize / shownSize_css);
  if (!(pixel > 0)) return 0;
  if (pixel >= screenSize - 1) return screenSize - 1;
  return static_cast<int>(pixel);
}
