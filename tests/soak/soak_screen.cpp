// Screen checks: pixels read straight from the VGA, compared with what the state holds.
#include "tests/soak/soak_screen.h"

#include <functional>
#include <sstream>

#include "devices/mouse.h"
#include "game/board.h"
#include "game/state.h"
#include "platform/pc/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "screen/status_line.h"
#include "toolkit/settings.h"

namespace {

// Both corners belong to the area, so its width is x2 - x1 + 1.
struct Area {
  int x1, y1, x2, y2;
  bool Holds(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

// Eight squares of 40 pixels each way: 40 to 359 across and 90 to 409 down.
constexpr Area kBoard{40, 90, 359, 409};
constexpr Area kTurnBox{457, 115, 593, 130};
constexpr Area kMoveList{420, 175, 590, 340};
constexpr Area kMessageBox{411, 361, 599, 409};
constexpr Area kStatusLine{6, 458, 633, 473};
// CheckStaticScreen skips these. The message box appears only here: no check in this file compares
// its content.
constexpr Area kChangingAreas[] = {kBoard, kTurnBox, kMoveList, kMessageBox, kStatusLine};

constexpr uint8_t kCursorColour = 12, kSelectionColour = 10, kTransparent = 3;
constexpr int kPicture = 33;

std::string Pixel(int x, int y, int actual, int expected) {
  std::ostringstream out;
  out << "(" << x << ", " << y << ") is " << actual << " instead of " << expected;
  return out.str();
}

// The expected colour of pixel (i, j) of the piece cell of a square (34 x 34 from x0 + 3).
int CellColour(PieceCode code, int background, int i, int j) {
  // The picture is 33 pixels wide and high in a cell of 34, so the cell's last row and column show
  // the background. So does the whole cell when no images are loaded.
  if (code == 0 || i >= kPicture || j >= kPicture || PieceImages == nullptr) return background;
  // The two sides' pictures alternate: code 1 is picture 0, -1 is 1, 2 is 2, -2 is 3, and -6 is
  // 11.
  const int k = code > 0 ? 2 * (code - 1) : -2 * code - 1;
  // Each picture takes 33 * 33 = 1089 bytes, row after row.
  const uint8_t v = PieceImages[1089 * k + kPicture * i + j];
  return v == kTransparent ? background : v;
}

// Splits the 40 x 40 square into the piece cell, offsets 3 to 36, and a ring three pixels wide
// around it, and reports the first wrong pixel from the top.
std::string CheckSquare(int c, int r) {
  // Screen y grows downwards while rows count upwards: row 1 starts at y 370, row 8 at 90.
  const int x0 = 40 * c, y0 = 410 - 40 * r;
  const bool cursor = game.cursorCol == c && game.cursorRow == r;
  const bool selected = game.pieceSelected && game.fromCol == c && game.fromRow == r;
  const int own = SquareColour(static_cast<int16_t>(c), static_cast<int16_t>(r));
  // Selection recolours the cell only; outside the cursor's frame the ring is still held to the
  // square's own colour.
  const int background = selected ? kSelectionColour : own;
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) {
      const int x = x0 + j, y = y0 + i;
      const int actual = VgaPixel(x, y);
      const bool inCell = i >= 3 && i <= 36 && j >= 3 && j <= 36;
      const bool outerRing = i == 0 || i == 39 || j == 0 || j == 39;
      // The thick frame's lines meet inside its corners: the square's four corner pixels
      // keep the square's colour.
      const bool corner = (i == 0 || i == 39) && (j == 0 || j == 39);
      if (inCell) {
        const int expected = CellColour(Board[c][r], background, i - 3, j - 3);
        if (actual != expected)
          return "square " + SquareName({c, r}) + ": " + Pixel(x, y, actual, expected);
      } else if (!cursor || corner) {
        if (actual != own)
          return "square " + SquareName({c, r}) + " ring: " + Pixel(x, y, actual, own);
      } else if (outerRing) {
        if (actual != kCursorColour)
          return "cursor frame on " + SquareName({c, r}) + ": " +
                 Pixel(x, y, actual, kCursorColour);
      } else if (actual != kCursorColour && !(selected && actual == kSelectionColour)) {
        // Ring offsets 1, 2, 37 and 38 come here. On a selected square the selection's colour is
        // accepted there as well as the cursor's.
        return "cursor frame on " + SquareName({c, r}) + ": " + Pixel(x, y, actual, kCursorColour);
      }
    }
  }
  return {};
}

// Row after row from the top left; PutArea and the position worked out in CompareDrawn rely on
// this order.
std::vector<uint8_t> CopyArea(const Area& a) {
  std::vector<uint8_t> pixels;
  for (int y = a.y1; y <= a.y2; ++y)
    for (int x = a.x1; x <= a.x2; ++x) pixels.push_back(VgaPixel(x, y));
  return pixels;
}

// Writes the pixels directly, so neither the viewport nor the drawing colours affect what is put
// back.
void PutArea(const Area& a, const std::vector<uint8_t>& pixels) {
  std::size_t n = 0;
  for (int y = a.y1; y <= a.y2; ++y)
    for (int x = a.x1; x <= a.x2; ++x) vga.pixels[y * kScreenWidth + x] = pixels[n++];
  VgaPixelsChanged();
}

// The graphics library's settings, put back when this goes out of scope.
class KeptSettings {
 public:
  KeptSettings() {
    colour_ = GetColor();
    GetLineSettings(line_);
    GetFillSettings(fill_);
    GetTextSettings(text_);
    GetViewSettings(view_);
  }
  ~KeptSettings() {
    SetViewPort(view_.x1, view_.y1, view_.x2, view_.y2, view_.clip);
    SetColor(colour_);
    SetLineStyle(line_.lineStyle, line_.pattern, line_.thickness);
    SetFillStyle(fill_.pattern, fill_.colour);
    SetTextStyle(text_.font, text_.direction, text_.charSize);
    SetTextJustify(text_.horiz, text_.vert);
  }
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

 private:
  int colour_;
  LineSettingsType line_;
  FillSettingsType fill_;
  TextSettingsType text_;
  ViewPortType view_;
};

// Draws what the area should show over it, compares, and puts the screen back.
std::string CompareDrawn(const Area& a, const char* what, const std::function<void()>& draw) {
  // Taken before drawing, since `draw` paints over the very pixels being checked.
  const std::vector<uint8_t> shown = CopyArea(a);
  std::vector<uint8_t> drawn;
  {
    KeptSettings kept;
    // With the viewport on the whole screen, the coordinates given to `draw` are screen
    // coordinates.
    SetViewPort(0, 0, kScreenWidth - 1, kScreenHeight - 1, true);
    draw();
    drawn = CopyArea(a);
  }
  // Put back before the comparison, so that the early return on a difference also leaves the
  // screen as it was.
  PutArea(a, shown);
  const int width = a.x2 - a.x1 + 1;
  for (std::size_t n = 0; n < shown.size(); ++n) {
    if (shown[n] != drawn[n]) {
      // In the turn box, 137 pixels wide, n = 140 is x 457 + 3 = 460 and y 115 + 1 = 116.
      const int x = a.x1 + static_cast<int>(n) % width, y = a.y1 + static_cast<int>(n) / width;
      return std::string(what) + ": " + Pixel(x, y, shown[n], drawn[n]);
    }
  }
  return {};
}

// `vertical` says which edge of the text lies on the given y: the bottom for the turn box, the top
// for the other texts.
void DrawTextsAt(int colour, int vertical) {
  SetColor(colour);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, vertical);
}

void ClearArea(const Area& a, int colour) {
  SetFillStyle(SolidFill, colour);
  Bar(a.x1, a.y1, a.x2, a.y2);
}

// Compares the masks and the hot spot, since these are what the driver is asked for here, not
// which shape was set.
bool SameShape(const CursorShape& shape) {
  return mouseDriver.screenMask == shape.screenMask && mouseDriver.cursorMask == shape.cursorMask &&
         mouseDriver.hotX == shape.hotX && mouseDriver.hotY == shape.hotY;
}

}  // namespace

std::string CheckBoardSquares() {
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      std::string problem = CheckSquare(c, r);
      if (!problem.empty()) return problem;
    }
  }
  return {};
}

std::vector<uint8_t> ScreenCopy() { return {vga.pixels.begin(), vga.pixels.end()}; }

// `reference` must be a full ScreenCopy, as it is indexed by y * kScreenWidth + x without a size
// check.
std::string CheckStaticScreen(const std::vector<uint8_t>& reference) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t expected = reference[y * kScreenWidth + x];
      if (VgaPixel(x, y) == expected) continue;
      bool changing = false;
      for (const Area& a : kChangingAreas) changing = changing || a.Holds(x, y);
      if (!changing)
        return "screen outside the game's areas: " + Pixel(x, y, VgaPixel(x, y), expected);
    }
  }
  return {};
}

std::string CheckDrawnTexts(const MoveListShadow& list) {
  std::string problem = CompareDrawn(kTurnBox, "turn box", [] {
    const bool white = game.sideToMove == 0;
    // White's turn is text in 0 on 15, Black's the reverse.
    ClearArea(kTurnBox, white ? 15 : 0);
    DrawTextsAt(white ? 0 : 15, BottomText);
    OutTextXY(460, 125, std::to_string(game.moveNumber) + "     " + (white ? "Blancas" : "Negras"));
  });
  if (!problem.empty()) return problem;
  problem = CompareDrawn(kMoveList, "move list", [&list] {
    ClearArea(kMoveList, 7);
    DrawTextsAt(0, TopText);
    for (std::size_t row = 0; row < list.rows.size(); ++row) {
      // Row 0 starts at y 175 and row 10 at 325. A row 11 would start at 340, the area's last
      // line, and run past what CompareDrawn puts back.
      const int y = 175 + 15 * static_cast<int>(row);
      OutTextXY(420, y, list.rows[row].number);
      OutTextXY(460, y, list.rows[row].white);
      OutTextXY(540, y, list.rows[row].black);
    }
  });
  if (!problem.empty()) return problem;
  return CompareDrawn(kStatusLine, "status line", [] {
    ClearArea(kStatusLine, 7);
    DrawTextsAt(0, TopText);
    OutTextXY(15, 459, statusLineText.View());
  });
}

std::string CheckPointer() {
  if (mouseDriver.hideCounter != 0)
    return "pointer hide counter " + std::to_string(mouseDriver.hideCounter) + " instead of 0";
  const bool overBoard = kBoard.Holds(mouseDriver.x, mouseDriver.y);
  if (!SameShape(overBoard ? HandCursor : ArrowCursor))
    return std::string("pointer is not the ") + (overBoard ? "hand over the board" : "arrow");
  // The lower limits must be exactly 0, but larger upper limits than 639 and 479 pass.
  if (mouseDriver.minX != 0 || mouseDriver.minY != 0 || mouseDriver.maxX < 639 ||
      mouseDriver.maxY < 479)
    return "pointer range " + std::to_string(mouseDriver.minX) + ".." +
           std::to_string(mouseDriver.maxX) + " x " + std::to_string(mouseDriver.minY) + ".." +
           std::to_string(mouseDriver.maxY);
  return {};
}

std::string CheckPromotionDialog(int candidate) {
  // Tested first, so that a missing dialog is reported as such and not as a wrong frame.
  if (VgaPixel(370, 206) != titleBarColour)
    return "no promotion dialog: " + Pixel(370, 206, VgaPixel(370, 206), titleBarColour);
  for (int i = 1; i <= 4; ++i) {
    // The frames lie 40 pixels apart, so the probes fall at x 259, 299, 339 and 379.
    const int x = 241 + 40 * (i - 1) + 18;
    // `candidate` counts from 1 to 4; its frame alone has colour 1.
    const int expected = i == candidate ? 1 : kSelectionColour;
    for (int y : {229, 266})
      if (VgaPixel(x, y) != expected)
        return "promotion frame " + std::to_string(i) + ": " +
               Pixel(x, y, VgaPixel(x, y), expected);
  }
  return {};
}

std::string CheckAboutBox() {
  if (VgaPixel(212, 250) != 7 || VgaPixel(216, 370) != 0) return "no about box on the screen";
  if (!SameShape(HourglassCursor)) return "the about box's pointer is not the hourglass";
  if (mouseDriver.hideCounter != 0) return "the about box's pointer is hidden";
  // The range must match exactly here, unlike in CheckPointer.
  if (mouseDriver.minX != 220 || mouseDriver.maxX != 420 || mouseDriver.minY != 133 ||
      mouseDriver.maxY != 353)
    return "the about box's pointer range is not (220, 133) - (420, 353)";
  return {};
}

// Two samples placed relative to the pointer: one on the border and one two pixels further in each
// way, on the fill.
std::string CheckTip(int px, int py) {
  if (VgaPixel(px + 10, py + 11) != 0)
    return "tip border: " + Pixel(px + 10, py + 11, VgaPixel(px + 10, py + 11), 0);
  if (VgaPixel(px + 12, py + 13) != 14)
    return "tip fill: " + Pixel(px + 12, py + 13, VgaPixel(px + 12, py + 13), 14);
  return {};
}

std::string CheckButtonLook(int bx, int by, bool pressed) {
  // Pressing swaps the edges: a raised button has 15 on top and 0 at the right, a pressed one 0 on
  // top and 15 at the right.
  const int top = pressed ? 0 : 15, right = pressed ? 15 : 0;
  if (VgaPixel(bx + 11, by) != top)
    return "button top edge: " + Pixel(bx + 11, by, VgaPixel(bx + 11, by), top);
  if (VgaPixel(bx + 22, by + 11) != right)
    return "button right edge: " + Pixel(bx + 22, by + 11, VgaPixel(bx + 22, by + 11), right);
  return {};
}
