/*
 * Checks the window scale chosen for a usable area, with the frame's borders counted in.
 */
#include "hosts/sdl/window_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, TheFramedWindowFitsTheUsableArea) {
  struct Case {
    int width, height;
    FrameBorders borders;
    int scale;
  };
  const FrameBorders none{}, thin{23, 1, 4, 1}, shadowed{59, 38, 38, 38};
  // 1282x987 just holds scale 2 with thin borders: 1280+1+1 by 960+23+4. At 600x400 even 640x480
  // is too big, yet 1 is the floor.
  for (const Case& c :
       {Case{800, 600, none, 1}, Case{800, 600, thin, 1}, Case{1280, 960, none, 2},
        Case{1280, 1024, thin, 1}, Case{1282, 987, thin, 2}, Case{1280, 1024, shadowed, 1},
        Case{1920, 1080, thin, 2}, Case{1920, 1050, shadowed, 1}, Case{3840, 2160, shadowed, 2},
        Case{600, 400, thin, 1}})
    EXPECT_EQ(ScaleToFit(c.width, c.height, c.borders, 2), c.scale) << c.width << "x" << c.height;
}

}  // namespace
