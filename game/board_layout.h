// Where the board stands on the screen, and its colours. Squares are 40 pixels wide; column 1
// (a) starts at x = 40, row 8 at the board's top y = 90, so row 1 ends at y = 409.
#pragma once

#include <cstdint>

constexpr int SquareSide = 40;
// The board area, both bounds inclusive.
constexpr int BoardLeft = 40, BoardTop = 90, BoardRight = 359, BoardBottom = 409;

// The top left corner of a square (column and row 1..8).
constexpr int SquareLeft(int column) { return SquareSide * column; }
constexpr int SquareTop(int row) { return BoardTop + SquareSide * (8 - row); }
// The column and row of the square holding a point of the board area.
constexpr int ColumnAt(int x) { return (x - BoardLeft) / SquareSide + 1; }
constexpr int RowAt(int y) { return 8 - (y - BoardTop) / SquareSide; }

constexpr uint8_t LightSquareColour = 11;  // h1 and every square of its colour
constexpr uint8_t DarkSquareColour = 9;    // a1 and every square of its colour
constexpr uint8_t CursorColour = 12;       // the square cursor's frame
constexpr uint8_t SelectionColour = 10;    // the square of a piece picked up
