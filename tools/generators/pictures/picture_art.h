// Text art: the readable sources of the game's pictures, and a small canvas to compose them.
//
// An art file holds legends and pictures:
//   // a comment line
//   legend NAME  c colour  c colour ...     each character of the art and its screen colour
//   art NAME LEGEND                         followed by its rows, each between bars: |..##..|
// Colours are the screen's palette indices 0..15, so the art reads as the game shows it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A rectangle of screen colours, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> colour;

  Picture() = default;
  Picture(int pictureWidth, int pictureHeight, uint8_t background);
  uint8_t At(int x, int y) const { return colour[y * width + x]; }
  void Set(int x, int y, uint8_t c);  // ignores points outside
};

// One picture of characters as written in the source, with the legend it names.
struct Art {
  std::string name;
  std::string legend;
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
};

struct ArtBook {
  std::map<std::string, std::map<char, uint8_t>> legends;
  std::map<std::string, Art> arts;
};

// Reads every legend and art of the file into the book. On a fault it writes the file,
// line and reason to `error` and returns false.
bool ReadArtFile(const std::string& path, ArtBook& book, std::string& error);

// The art in colours, through its own legend or the one named. Fails (false, `error`) when
// the art or legend is unknown or a character has no colour.
bool ColourArt(const ArtBook& book, const std::string& artName, const std::string& legendName,
               Picture& result, std::string& error);
bool ColourArt(const ArtBook& book, const std::string& artName, Picture& result,
               std::string& error);

// Copies `source` onto `target` with its top-left corner at (x, y), each source pixel
// becoming a `scale` x `scale` block; pixels of colour `skip` are left out (-1: none).
void Paste(Picture& target, const Picture& source, int x, int y, int scale = 1, int skip = -1);

void DrawLine(Picture& target, int x1, int y1, int x2, int y2,
              uint8_t c);  // horizontal or vertical
void FillRect(Picture& target, int x1, int y1, int x2, int y2, uint8_t c);

// The toolbar buttons' raised bevel over (x1, y1)-(x2, y2): white top and left, black bottom
// and right outside; light grey top and left, dark grey bottom and right inside.
void DrawRaisedBevel(Picture& target, int x1, int y1, int x2, int y2);
