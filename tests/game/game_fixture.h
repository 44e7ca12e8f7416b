// The game on the headless host: a scratch directory with the graphics library's files and a
// piece file of known pictures, the graphics started, the game at its program-start values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "hosts/headless/headless_host.h"
#include "tests/support/temp_folder.h"

// The pixel values of the test pictures (13069, in the image store's order): picture k is
// transparent (3) where (i + j) % 4 = 0 and otherwise one of 0, 15, 4, 6 by k and row, so it
// never uses the board's, the highlight's or the cursor's colours.
const std::vector<uint8_t>& TestPictures();
// Writes a piece file of those pictures: an 11-byte header of 0xEE, then the packed bytes,
// only the first `packedBytes` of them.
void WritePieceFile(const std::filesystem::path& file, std::size_t packedBytes = 6535);

// Screen helpers at the board's coordinates (square (c, r) has its top-left at 40c, 410 - 40r).
int SquareX(int column);
int SquareY(int row);
uint8_t Pixel(int x, int y);
// Every pixel of a square's ring (offsets 0..2 and 37..39) has the colour, but for the four
// outer corners, which a thick rectangle leaves open.
bool RingIs(int column, int row, uint8_t colour);
// How many pixels of a rectangle (corners included) have the colour.
int CountColour(int x1, int y1, int x2, int y2, uint8_t colour);
// The picture of `code` stands in the square's cell with `background` where it is transparent.
::testing::AssertionResult CellShows(int column, int row, int code, uint8_t background);

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The first game set up as the main screen does it (board painted, then SetUpNewGame).
  void StartGame();
  // A position on the screen and in the board: the board painted empty, then the pieces put
  // with PutPiece. MovedMap as SetPosition leaves it (every square moved).
  void StartPosition(std::string_view pieces, Side side);
  // A click on a square as the main loop handles it: the frame moves there, then the piece is
  // picked up or its target chosen, and the frame is drawn again.
  void Choose(std::string_view square);
  void Move(std::string_view from, std::string_view to);
  // Keys for a modal dialog, delivered while the program polls (scan code, character).
  void QueueKey(uint8_t scanCode, uint8_t character = 0);
  // The tones played since the last call, as "frequency/duration" items.
  std::string NewTones();

  HeadlessHost host;
  TempFolder folder{"game"};
  std::filesystem::path dir = folder.Path();
  std::size_t tonesSeen = 0;
};
