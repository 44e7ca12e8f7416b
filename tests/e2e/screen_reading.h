// Reading a player's screenshot back as the game's colour indices, and checking the areas of
// the main screen against what they must show: the pieces from the piece file, and texts drawn
// by the graphics library on a scratch machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "tests/support/small_text.h"

struct Area {
  int x1, y1, x2, y2;  // both corners included
};

// A screenshot as colour indices of the start palette; kNoColour where a pixel has a colour
// outside that palette.
constexpr uint8_t kNoColour = 0xFF;
struct ScreenIndices {
  std::vector<uint8_t> pixels;
  uint8_t At(int x, int y) const { return pixels[y * 640 + x]; }
};
ScreenIndices Indices(const Screenshot& shot);
// The PNG that the tool wrote; fails the test when it cannot be read.
ScreenIndices ShotFile(const std::string& path);

// Squares by name ("e2") and their geometry on the screen.
int SquareColumn(std::string_view square);
int SquareRow(std::string_view square);
int SquareLeft(int column);  // x of the square's top-left pixel
int SquareTop(int row);      // y of the square's top-left pixel
uint8_t SquareColour(int column, int row);

// Every square's piece cell shows exactly the piece of the placement (ranks 8 to 1, "/"
// between them, KQRBNP for White, kqrbnp for Black, a digit for that many empty squares) on
// the square's colour.
::testing::AssertionResult BoardShows(const ScreenIndices& screen, std::string_view placement);
// The piece picture of `code` at (x, y), `background` where it is transparent; pixels inside
// `skip` are not looked at.
::testing::AssertionResult PieceShows(const ScreenIndices& screen, int code, int x, int y,
                                      uint8_t background, Area skip = {0, 0, -1, -1});
// The cursor frame (colour 12) stands on the square.
bool FramedAt(const ScreenIndices& screen, std::string_view square);

// What the drawing puts into the area over a plain background, drawn by the graphics library
// on a scratch machine in the graphics mode.
std::vector<uint8_t> Drawn(Area area, uint8_t background, const std::function<void()>& draw);
::testing::AssertionResult AreaShows(const ScreenIndices& screen, Area area,
                                     const std::vector<uint8_t>& expected);
// How many pixels of the area have the colour.
int CountColour(const ScreenIndices& screen, Area area, uint8_t colour);

// The areas of the status panel and the status line.
::testing::AssertionResult StatusLineReads(const ScreenIndices& screen, std::string_view text);
// The turn box: white with black text while White is to move, black with white text else.
::testing::AssertionResult TurnBoxShows(const ScreenIndices& screen, int moveNumber, int side);
// The move list from its top row: the number and the two moves of each row as listed.
struct ListRow {
  int number;
  std::string white, black;
};
::testing::AssertionResult MoveListShows(const ScreenIndices& screen,
                                         const std::vector<ListRow>& rows);
// The message box: whose turn (with the piece shown), check, mate.
::testing::AssertionResult TurnMessageShows(const ScreenIndices& screen, int side, int piece);
::testing::AssertionResult CheckMessageShows(const ScreenIndices& screen, int sideInCheck,
                                             int checkingPiece);
::testing::AssertionResult MateMessageShows(const ScreenIndices& screen, int winner);

// The text screen's output ends with the closing lines: an empty line, the credit line, an
// empty line and the maker's line with the year.
bool EndsInClosingLines(const std::string& out);
// The output is the closing lines and nothing else.
bool IsClosingLines(const std::string& out);

// Tones as "frequency/duration" items, in order.
std::string ToneList(const std::vector<ToneRecord>& tones);
// The tones the tool wrote to its --tones file.
std::vector<ToneRecord> ReadToneFile(const std::string& path);
// The check's two tones and the mate's fanfare.
std::string CheckTones();
std::string FanfareTones();

// Script lines that move pieces by clicks: "e2e4 e7e5" clicks e2 then e4, then e7 and e5,
// each click followed by a short wait.
std::string ClickMoves(std::string_view moves);
