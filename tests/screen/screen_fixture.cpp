/*
 * Reads the emulated screen back as colour indices, compares it with expected pixels, and feeds
 * timed input to the host. The comparisons and counts go through VgaPixel, while painting, saving
 * and restoring work on vga.pixels directly. SetUp has to run first, since it starts the machine
 * and zeroes the time from which scheduled events are counted. Key and Click both go through
 * After, so their delays form one script.
 */
#include "tests/screen/screen_fixture.h"

#include <algorithm>

#include "devices/mouse.h"
#include "game/board.h"
#include "game/state.h"
#include "platform/pc/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "screen/main_screen.h"
#include "screen/messages.h"
#include "screen/status_line.h"
#include "tests/support/machine_start.h"
#include "toolkit/graphics_start.h"
#include "toolkit/settings.h"

std::vector<uint8_t> ScreenArea(Rect r) {
  std::vector<uint8_t> pixels;
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) pixels.push_back(VgaPixel(x, y));
  }
  return pixels;
}

::testing::AssertionResult AreaShows(Rect r, const std::vector<uint8_t>& expected) {
  const int width = r.x2 - r.x1 + 1;
  const std::vector<uint8_t> shown = ScreenArea(r);
  // Checked first because the loop below indexes both vectors by the size of one.
  if (shown.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != expected[i] && differing++ == 0) first = i;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  // The index runs row after row: in a rectangle 221 wide from (210, 120), index 450 is column 8
  // of row 2, so (218, 122).
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << r.x1 + int(first) % width << ", "
         << r.y1 + int(first) / width << "): " << int(shown[first]) << " instead of "
         << int(expected[first]);
}

// Nothing is clipped: an x past the right edge would land in the next row.
void PaintArea(Rect r, uint8_t colour) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) vga.pixels[y * kScreenWidth + x] = colour;
  }
}

int CountColour(Rect r, uint8_t colour) {
  const std::vector<uint8_t> pixels = ScreenArea(r);
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

std::vector<uint8_t> DrawnOver(Rect r, uint8_t background, const std::function<void()>& draw) {
  // The whole screen is saved, so strokes outside the rectangle are undone too; other state that
  // `draw` changes stays changed.
  const auto saved = vga.pixels;
  PaintArea(r, background);
  draw();
  std::vector<uint8_t> pixels = ScreenArea(r);
  vga.pixels = saved;
  return pixels;
}

::testing::AssertionResult ShowsPiece(int code, int x, int y, uint8_t background, Rect covered) {
  // Codes 1, -1, 2, -2 give pictures 0, 1, 2, 3. Code 0 would give -1, before the array, so it
  // must not be passed.
  const int k = code > 0 ? 2 * (code - 1) : 2 * -code - 1;
  for (int i = 0; i < 33; ++i) {
    for (int j = 0; j < 33; ++j) {
      // The default `covered` ends before it begins, so it skips no pixel.
      if (covered.x1 <= x + j && x + j <= covered.x2 && covered.y1 <= y + i &&
          y + i <= covered.y2) {
        continue;
      }
      const uint8_t v = PieceImages[1089 * k + 33 * i + j];
      const uint8_t want = v == 3 ? background : v;
      if (VgaPixel(x + j, y + i) != want) {
        return ::testing::AssertionFailure()
               << "piece " << code << " at (" << x << ", " << y << "): pixel (" << x + j << ", "
               << y + i << ") is " << int(VgaPixel(x + j, y + i)) << ", not " << int(want);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

void ScreenTest::SetUp() {
  StartMachineBeforeTheMainScreen(host);
  scriptEnd_ms = 0;
}

void ScreenTest::DrawStartScreen() {
  SetStatusText("Iniciando juego, espere un momento...");
  DrawMainScreen();
  SetPointerVisible(true);
  ShowTurnMessage();
}

void ScreenTest::After(double delay_ms, std::function<void()> event) {
  // With the clock at 50 and no script yet, delays of 10 and 5 give times 60 and 65, handed to
  // Schedule as gaps of 60 and 5.
  const double at_ms = std::max(host.NowMs(), scriptEnd_ms) + delay_ms;
  host.Schedule(at_ms - scriptEnd_ms, std::move(event));
  scriptEnd_ms = at_ms;
}

void ScreenTest::Key(double delay_ms, uint8_t scanCode, uint8_t character) {
  After(delay_ms, [scanCode, character] {
    HostKey key;
    key.scanCode = scanCode;
    key.character = character;
    KeyWentDown(key);
    KeyWentUp(scanCode);
  });
}

void ScreenTest::Click(double delay_ms, int x, int y) {
  After(delay_ms, [x, y] {
    MousePointerMoved(x, y);
    MouseButtonChanged(0, true);
    MouseButtonChanged(0, false);
  });
}
