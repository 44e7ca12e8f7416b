// The program's icon as a picture for a desktop: a 16-colour bitmap file turned into RGBA
// pixels, in the colours the game shows and with its transparent colour see-through.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// RGBA pixels, four bytes each, rows from the top.
struct IconImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// The 16 screen colours of the game's start-up palette, as 0xRRGGBB.
std::array<uint32_t, 16> GameColours();

// Turns the bytes of a 4-bit bitmap file into a size x size picture by nearest-neighbour
// scaling. File colours pass through the game's colour map to screen colours; the screen colour
// `transparentColour` gets alpha 0, every other one its colour from `colours` with alpha 255.
// False with a reason when the bytes are not a bitmap the game could draw.
bool IconToImage(const std::vector<uint8_t>& file, int size,
                 const std::array<uint32_t, 16>& colours, uint8_t transparentColour,
                 IconImage& image, std::string& error);
