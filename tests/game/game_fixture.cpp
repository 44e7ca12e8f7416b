/*
 * Runs the game on a simulated machine and drives it as a player would. SetUp lays out the files,
 * resets the global state, starts mouse and graphics and loads the pictures. StartGame or
 * StartPosition has to follow before Choose or Move, which act on the board those two paint. The
 * pixel helpers compare the screen with TestPictures, the same bytes that WritePieceFile packs, so
 * a picture check covers loading as well as drawing.
 */
#include "tests/game/game_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "devices/mouse.h"
#include "game/board.h"
#include "game/board_layout.h"
#include "game/play.h"
#include "game/state.h"
#include "platform/pc/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "screen/status_line.h"
#include "tests/game/position.h"
#include "toolkit/graphics_start.h"
#include "toolkit/settings.h"

namespace fs = std::filesystem;

// Built once, on first use, and shared by writer and checker. In picture 0, row 1 has colour 15
// except at columns 3, 7, 11 and so on, where 1 + j is a multiple of 4.
const std::vector<uint8_t>& TestPictures() {
  static const std::vector<uint8_t> pixels = [] {
    const uint8_t colours[4] = {0, 15, 4, 6};
    std::vector<uint8_t> p(kPieceImageBytes, 0);
    for (int k = 0; k < 12; ++k) {
      for (int i = 0; i < 33; ++i) {
        for (int j = 0; j < 33; ++j) {
          p[1089 * k + 33 * i + j] = (i + j) % 4 == 0 ? 3 : colours[(k + i) % 4];
        }
      }
    }
    p[kPieceImageBytes - 1] = 6;  // the spare byte
    return p;
  }();
  return pixels;
}

// Two pixels share a byte, the first in the high half. At 6535 bytes the last one holds pixel
// 13068 (6) with no partner, so 0x0F fills the low half and the byte is 0x6F. A larger count would
// index past the pictures.
void WritePieceFile(const fs::path& file, std::size_t packedBytes) {
  std::string bytes(11, '\xEE');
  const std::vector<uint8_t>& p = TestPictures();
  for (std::size_t n = 0; n < packedBytes; ++n) {
    const uint8_t low = 2 * n + 1 < p.size() ? p[2 * n + 1] : 0x0F;
    bytes += static_cast<char>(p[2 * n] << 4 | low);
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

int SquareX(int column) { return 40 * column; }
int SquareY(int row) { return 410 - 40 * row; }
uint8_t Pixel(int x, int y) { return VgaPixel(x, y); }

bool RingIs(int column, int row, uint8_t colour) {
  const int x0 = SquareX(column), y0 = SquareY(row);
  for (int y = y0; y < y0 + 40; ++y) {
    for (int x = x0; x < x0 + 40; ++x) {
      const bool inRing = x < x0 + 3 || x > x0 + 36 || y < y0 + 3 || y > y0 + 36;
      // A thick outline's sides end at the corner points: its four outer corners stay open.
      const bool outerCorner = (x == x0 || x == x0 + 39) && (y == y0 || y == y0 + 39);
      if (inRing && !outerCorner && VgaPixel(x, y) != colour) return false;
    }
  }
  return true;
}

int CountColour(int x1, int y1, int x2, int y2, uint8_t colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += VgaPixel(x, y) == colour;
  }
  return n;
}

::testing::AssertionResult CellShows(int column, int row, int code, uint8_t background) {
  const int x = SquareX(column) + 3, y = SquareY(row) + 3;
  // White and black pictures alternate by kind: code 1 gives 0, -1 gives 1, 6 gives 10 and -6
  // gives 11. Code 0 gives -1, which the test for code != 0 below keeps from becoming an index.
  const int k = code > 0 ? 2 * (code - 1) : 2 * -code - 1;
  for (int i = 0; i < 34; ++i) {
    for (int j = 0; j < 34; ++j) {
      // The cell is 34 pixels wide; its last row and column lie outside the picture.
      const uint8_t v = (i < 33 && j < 33 && code != 0) ? TestPictures()[1089 * k + 33 * i + j] : 3;
      const uint8_t want = v == 3 ? background : v;
      if (VgaPixel(x + j, y + i) != want) {
        return ::testing::AssertionFailure()
               << "cell of (" << column << ", " << row << "): pixel (" << x + j << ", " << y + i
               << ") is " << int(VgaPixel(x + j, y + i)) << ", not " << int(want);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

void GameTest::SetUp() {
  const fs::path dist = QUADRIVO_DIST_DIR;
  for (const char* name : {"EGAVGA.BGI", "LITT.CHR"}) fs::copy_file(dist / name, dir / name);
  WritePieceFile(dir / "quadrivo.pie");

  MachineOptions options;
  options.directory = dir.string();
  ResetMachine(host, options);
  MouseStart();
  ToolkitStart();
  ResetGameVariables();
  statusLineText = "";
  StartGraphics(VGA, VGAHi, "");
  PieceImages = static_cast<uint8_t*>(TakeBlock(kPieceImageBytes));
  LoadPieceImages(PieceFile, PieceImages);
  MouseReset();
  mouseTextMode = false;
  SetPointerVisible(true);
}

namespace {

void PaintBoard() {
  SetFillStyle(SolidFill, LightSquareColour);
  Bar(37, 87, 362, 412);
  DrawDarkSquares();
}

int ColumnOf(std::string_view square) { return square[0] - 'a' + 1; }
int RowOf(std::string_view square) { return square[1] - '0'; }

}  // namespace

void GameTest::StartGame() {
  PaintBoard();
  SetUpNewGame();
}

// StartGame comes first because it sets up a whole new game, whose pieces are then wiped from the
// screen; the side is therefore set last.
void GameTest::StartPosition(std::string_view pieces, Side side) {
  StartGame();
  SetPointerVisible(false);
  for (int16_t c = 1; c <= 8; ++c) {
    for (int16_t r = 1; r <= 8; ++r) PutPiece(c, r, 0);
  }
  SetPosition(pieces);
  // SetPosition fills the arrays without drawing, so each square is put again from this copy.
  // Cells run column by column: e1 is at (5 - 1) * 8 + 1 - 1 = 32.
  const auto board = Board.cells;
  for (int16_t c = 1; c <= 8; ++c) {
    for (int16_t r = 1; r <= 8; ++r) PutPiece(c, r, board[(c - 1) * 8 + r - 1]);
  }
  SetPointerVisible(true);
  game.sideToMove = side;
}

void GameTest::Choose(std::string_view square) {
  // The frame goes while the cursor still names the old square. The redraw below follows the
  // cursor, which a refused target sends back to the piece's square.
  EraseCursorFrame();
  game.cursorCol = static_cast<int16_t>(ColumnOf(square));
  game.cursorRow = static_cast<int16_t>(RowOf(square));
  if (game.pieceSelected) {
    ChooseTarget();
  } else {
    SelectPiece();
  }
  DrawCursorFrame(12);
}

// If the first square picks nothing up, the second is handled as a first choice too.
void GameTest::Move(std::string_view from, std::string_view to) {
  Choose(from);
  Choose(to);
}

void GameTest::QueueKey(uint8_t scanCode, uint8_t character) {
  host.Schedule(1, [scanCode, character] {
    HostKey key;
    key.scanCode = scanCode;
    key.character = character;
    KeyWentDown(key);
    KeyWentUp(scanCode);
  });
}

// Advances tonesSeen past what it returns, so a call whose result is ignored discards the earlier
// tones.
std::string GameTest::NewTones() {
  std::ostringstream out;
  const auto& tones = host.Tones();
  for (; tonesSeen < tones.size(); ++tonesSeen) {
    if (out.tellp() > 0) out << ' ';
    out << tones[tonesSeen].frequency_hz << '/' << tones[tonesSeen].duration_ms;
  }
  return out.str();
}
