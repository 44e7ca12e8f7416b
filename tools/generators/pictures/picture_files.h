// The two picture file formats the game reads: 4-bit bitmap files and the piece file.
// Writers for the generator; plain readers for the preview and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/generators/pictures/picture_art.h"

// Screen colour to the file's colour index (Windows order). Exchanging bits 0 and 2 is its
// own inverse, so the same table turns a file index back into a screen colour.
extern const uint8_t ScreenFileColour[16];

constexpr int kPieceSize = 33;
constexpr int kPieceCount = 12;
constexpr int kPieceFileHeaderBytes = 11;
constexpr int kPieceStoreBytes = kPieceCount * kPieceSize * kPieceSize + 1;  // 13069, one spare
constexpr int kPieceFileBytes = kPieceFileHeaderBytes + (kPieceStoreBytes + 1) / 2;  // 6546
constexpr int kBitmapPixelOffset = 118;

// Writes a 4-bit bottom-up bitmap file of the picture, each screen colour stored as its file
// index. `swapGreys`: light and dark grey are exchanged in the file, for a picture that the
// game draws with them exchanged. Row padding is filled with `paddingColour`.
bool WriteBitmapFile(const std::string& path, const Picture& picture, uint8_t paddingColour,
                     bool swapGreys, std::string& error);

// Writes the piece file: an 11-byte header, then the twelve 33 x 33 pictures and a spare
// pixel, two pixels a byte, high nibble first.
bool WritePieceFile(const std::string& path, const std::array<Picture, kPieceCount>& pieces,
                    std::string& error);

std::vector<uint8_t> ReadWholeFile(const std::string& path);  // empty when unreadable

// A bitmap file as stored: its header fields and the file colour index of every pixel,
// top row first. False when the file is too short for its own geometry.
struct BitmapImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> fileIndex;
  uint8_t At(uint32_t x, uint32_t y) const { return fileIndex[y * width + x]; }
};
bool ReadBitmapImage(const std::vector<uint8_t>& bytes, BitmapImage& image);

// The image store the piece file fills: 13069 colour indices, picture k at 1089 k.
bool ReadPieceStore(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& store);
