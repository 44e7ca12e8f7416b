/*
 * Parses text art into an ArtBook and turns it into pictures of palette indices that can be
 * pasted, filled and bevelled. ReadArtFile can run over several files with one book, and ColourArt
 * looks names up only afterwards, so an art may use a legend from a later file. The drawing
 * routines all put their pixels down through Picture::Set, which does the clipping for them. A
 * failed read leaves in the book whatever was stored before the fault.
 */
#include "tools/generators/pictures/picture_art.h"

#include <algorithm>
#include <fstream>
#include <sstream>

Picture::Picture(int pictureWidth, int pictureHeight, uint8_t background)
    : width(pictureWidth),
      height(pictureHeight),
      colour(static_cast<size_t>(pictureWidth) * pictureHeight, background) {}

void Picture::Set(int x, int y, uint8_t c) {
  // Rows follow one another in the vector: in a 33-wide picture, (2, 1) is element 35. At has no
  // such range test, so its callers must stay inside.
  if (x >= 0 && y >= 0 && x < width && y < height) colour[y * width + x] = c;
}

namespace {

std::string Where(const std::string& path, int line) {
  return path + ":" + std::to_string(line) + ": ";
}

// Pairs are added to the legend passed in, so a name used again extends the earlier legend and a
// repeated character takes its last colour.
bool ReadLegend(std::istringstream& words, const std::string& where,
                std::map<char, uint8_t>& legend, std::string& error) {
  std::string symbol;
  int colour = 0;
  while (words >> symbol) {
    // The colour is read as an int because extraction into a uint8_t would take a single
    // character, '1' out of "12".
    if (symbol.size() != 1 || !(words >> colour) || colour < 0 || colour > 15) {
      error = where + "a legend is pairs of one character and a colour 0..15";
      return false;
    }
    legend[symbol[0]] = static_cast<uint8_t>(colour);
  }
  return true;
}

// An art row is the text between the first and the last bar of the line.
bool ArtRow(const std::string& line, std::string& row) {
  size_t first = line.find('|');
  size_t last = line.rfind('|');
  if (first == std::string::npos || last == first) return false;
  // Only blanks may precede the first bar, so a legend line with bars among its symbols is not
  // taken for a row.
  if (line.find_first_not_of(" \t") != first) return false;
  row = line.substr(first + 1, last - first - 1);
  return true;
}

}  // namespace

bool ReadArtFile(const std::string& path, ArtBook& book, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  int lineNumber = 0;
  // Points into book.arts, which is sound because a std::map keeps its elements in place as others
  // are added. Null means that no art is open.
  Art* current = nullptr;
  while (std::getline(file, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string row;
    if (ArtRow(line, row)) {
      if (current == nullptr) {
        error = Where(path, lineNumber) + "an art row outside an art";
        return false;
      }
      // The first row fixes the width. The others must match it, since ColourArt indexes every row
      // up to that width.
      if (!current->rows.empty() && static_cast<int>(row.size()) != current->width) {
        error = Where(path, lineNumber) + "row of " + std::to_string(row.size()) +
                " characters in art '" + current->name + "' of width " +
                std::to_string(current->width);
        return false;
      }
      current->width = static_cast<int>(row.size());
      current->rows.push_back(row);
      current->height = static_cast<int>(current->rows.size());
      continue;
    }
    // Any line that is not a row closes the art, even a blank or a comment, so rows must follow
    // their heading without a gap.
    current = nullptr;
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword.rfind("//", 0) == 0) continue;
    std::string name;
    if (!(words >> name)) {
      error = Where(path, lineNumber) + "'" + keyword + "' needs a name";
      return false;
    }
    if (keyword == "legend") {
      if (!ReadLegend(words, Where(path, lineNumber), book.legends[name], error)) return false;
    } else if (keyword == "art") {
      // The book is shared by all files read into it, so this also catches a name repeated in
      // another file.
      if (book.arts.count(name) != 0) {
        error = Where(path, lineNumber) + "art '" + name + "' defined twice";
        return false;
      }
      Art& art = book.arts[name];
      art.name = name;
      words >> art.legend;
      current = &art;
    } else {
      error = Where(path, lineNumber) + "unknown line '" + keyword + "'";
      return false;
    }
  }
  return true;
}

bool ColourArt(const ArtBook& book, const std::string& artName, const std::string& legendName,
               Picture& result, std::string& error) {
  auto art = book.arts.find(artName);
  if (art == book.arts.end()) {
    error = "no art named '" + artName + "'";
    return false;
  }
  auto legend = book.legends.find(legendName);
  if (legend == book.legends.end()) {
    error = "art '" + artName + "': no legend named '" + legendName + "'";
    return false;
  }
  // Every pixel is set below, so the background never shows in a finished result. After a failure
  // on some character, `result` is left partly coloured.
  result = Picture(art->second.width, art->second.height, 0);
  for (int y = 0; y < result.height; ++y) {
    for (int x = 0; x < result.width; ++x) {
      char symbol = art->second.rows[y][x];
      auto colour = legend->second.find(symbol);
      if (colour == legend->second.end()) {
        error = "art '" + artName + "' row " + std::to_string(y + 1) + ": '" + symbol +
                "' is not in legend '" + legendName + "'";
        return false;
      }
      result.Set(x, y, colour->second);
    }
  }
  return true;
}

bool ColourArt(const ArtBook& book, const std::string& artName, Picture& result,
               std::string& error) {
  auto art = book.arts.find(artName);
  if (art == book.arts.end()) {
    error = "no art named '" + artName + "'";
    return false;
  }
  // The art was looked up here just to reach its legend name; the other overload finds it again
  // and does the work.
  return ColourArt(book, artName, art->second.legend, result, error);
}

void Paste(Picture& target, const Picture& source, int x, int y, int scale, int skip) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      // With scale 2 and x = 10, y = 0, source pixel (3, 1) fills columns 16..17 and rows 2..3 of
      // the target.
      uint8_t c = source.At(sx, sy);
      // The comparison is between ints and `c` is at least 0, so a skip of -1 matches no pixel.
      if (c == skip) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) target.Set(x + sx * scale + dx, y + sy * scale + dy, c);
      }
    }
  }
}

void DrawLine(Picture& target, int x1, int y1, int x2, int y2, uint8_t c) {
  // A line is a rectangle one pixel thick; ends that differ in both x and y would fill the whole
  // area between them.
  FillRect(target, x1, y1, x2, y2, c);
}

void FillRect(Picture& target, int x1, int y1, int x2, int y2, uint8_t c) {
  // The corners may come in either order and both are included: 3 to 5 paints three rows.
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) target.Set(x, y, c);
  }
}

void DrawRaisedBevel(Picture& target, int x1, int y1, int x2, int y2) {
  // Same order as the game's bevel: top and left first, so the corners go to the second colour.
  DrawLine(target, x1, y1, x2, y1, 15);
  DrawLine(target, x1, y1, x1, y2, 15);
  DrawLine(target, x2, y1, x2, y2, 0);
  DrawLine(target, x1, y2, x2, y2, 0);
  // The inner ring keeps the same order one pixel further in. For (0, 0)-(22, 22), its corners
  // (21, 1) and (1, 21) end up dark grey.
  DrawLine(target, x1 + 1, y1 + 1, x2 - 1, y1 + 1, 7);
  DrawLine(target, x1 + 1, y1 + 1, x1 + 1, y2 - 1, 7);
  DrawLine(target, x2 - 1, y1 + 1, x2 - 1, y2 - 1, 8);
  DrawLine(target, x1 + 1, y2 - 1, x2 - 1, y2 - 1, 8);
}
