// What the screen must show for what the game holds. Each check returns an empty string when
// screen and state agree, else the first differences it found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/soak/soak_model.h"

// Every square of the board: its piece cell shows Board's piece drawn from the image store over
// the square's colour (the selection's green under a selected piece), and its frame ring the
// cursor's colour on the cursor square only.
std::string CheckBoardSquares();

// The parts of the screen no game action may change (all but the board, the turn box, the
// move list, the message box and the status line), against a copy taken at the start.
std::vector<uint8_t> ScreenCopy();
std::string CheckStaticScreen(const std::vector<uint8_t>& reference);

// The turn box, the move list and the status line against the same texts drawn by the
// graphics library in their places (the screen and the library's settings are put back).
// Draws, so it may run only while the toolbar's tick routine has nothing to draw.
std::string CheckDrawnTexts(const MoveListShadow& list);

// The pointer: shown, the hand over the board and the arrow elsewhere, over the whole screen.
std::string CheckPointer();

// Modal states, seen while they last.
std::string CheckPromotionDialog(int candidate);
std::string CheckAboutBox();
std::string CheckTip(int pointerX, int pointerY);
std::string CheckButtonLook(int buttonX, int buttonY, bool pressed);
