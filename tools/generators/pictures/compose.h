// The composed pictures: the piece set, the toolbar strip and the about box's picture, each
// put together from the text art. On a fault they fill `error` and return false.
#pragma once

#include <array>
#include <string>

#include "tools/generators/pictures/picture_art.h"
#include "tools/generators/pictures/picture_files.h"

// Pictures 0..11 of the piece file: pawn, rook, knight, bishop, queen, king, each white then
// black (piece codes 1, -1, 2, -2, ... 6, -6).
bool ComposePieces(const ArtBook& book, std::array<Picture, kPieceCount>& pieces,
                   std::string& error);

// The toolbar strip, drawn at (5, 24) over the window's light grey face: four raised buttons
// whose left edges lie at the hit areas' x 15, 38, 61 and 84.
constexpr uint8_t kToolbarTransparent = 7;
constexpr int kToolbarButtonX[4] = {10, 33, 56, 79};  // in the strip, 5 left of the screen's
constexpr int kToolbarButtonSize = 23;                // bevel (x, y)-(x + 22, y + 22)
constexpr int kToolbarWidth = 108;
constexpr int kToolbarHeight = 23;
bool ComposeToolbarStrip(const ArtBook& book, Picture& strip, std::string& error);

// The about box's picture, drawn at (215, 125) on black above the typing line.
constexpr uint8_t kCreditsTransparent = 0;
constexpr int kCreditsWidth = 211;
constexpr int kCreditsHeight = 234;
bool ComposeCreditsPicture(const ArtBook& book, Picture& credits, std::string& error);
