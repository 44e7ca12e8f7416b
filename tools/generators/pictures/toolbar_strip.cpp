// The toolbar strip: a grip, four raised buttons with their pictures, and a groove after them.
#include "tools/generators/pictures/compose.h"

namespace {

const char* const kButtonArt[4] = {"new_game_button", "take_back_button", "about_button",
                                   "quit_button"};
constexpr int kPictureSize = 19;  // the button's interior, (x + 2, y + 2)-(x + 20, y + 20)

// An etched vertical groove: dark grey, with white beside it.
void DrawGroove(Picture& strip, int x) {
  DrawLine(strip, x, 2, x, kToolbarHeight - 3, 8);
  DrawLine(strip, x + 1, 2, x + 1, kToolbarHeight - 3, 15);
}

// A raised grip handle at the strip's left end.
void DrawGrip(Picture& strip, int x) {
  DrawLine(strip, x, 3, x, kToolbarHeight - 4, 15);
  DrawLine(strip, x + 1, 3, x + 1, kToolbarHeight - 4, 8);
  DrawLine(strip, x + 3, 3, x + 3, kToolbarHeight - 4, 15);
  DrawLine(strip, x + 4, 3, x + 4, kToolbarHeight - 4, 8);
}

}  // namespace

bool ComposeToolbarStrip(const ArtBook& book, Picture& strip, std::string& error) {
  strip = Picture(kToolbarWidth, kToolbarHeight, kToolbarTransparent);
  DrawGrip(strip, 2);
  for (int i = 0; i < 4; ++i) {
    const int x = kToolbarButtonX[i];
    DrawRaisedBevel(strip, x, 0, x + kToolbarButtonSize - 1, kToolbarButtonSize - 1);
    Picture picture;
    if (!ColourArt(book, kButtonArt[i], picture, error)) return false;
    if (picture.width != kPictureSize || picture.height != kPictureSize) {
      error = std::string("button picture '") + kButtonArt[i] + "' is not 19 x 19";
      return false;
    }
    Paste(strip, picture, x + 2, 2);
  }
  DrawGroove(strip, kToolbarButtonX[3] + kToolbarButtonSize + 2);
  return true;
}
