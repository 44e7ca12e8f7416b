// Builds every picture file the game reads from the text art in the source folder:
//   quadrivo_make_pictures SOURCE_FOLDER OUTPUT_FOLDER
// The art is written in screen colours; the files store them in the bitmap's own order.
#include <array>
#include <cstdio>
#include <string>

#include "tools/generators/pictures/compose.h"
#include "tools/generators/pictures/picture_art.h"
#include "tools/generators/pictures/picture_files.h"

namespace {

const char* const kArtFiles[] = {"pieces.txt", "icons.txt", "toolbar.txt", "letters.txt"};

// A plain icon: the art as it stands, or each pixel doubled for an icon drawn from its
// even rows and columns at half size.
struct IconFile {
  const char* file;
  const char* art;
  int scale;
};
const IconFile kIcons[] = {
    {"quadrivo.ico", "program_icon", 2}, {"win.ico", "window_icon", 1},
    {"arrow1.ico", "refused_mark", 1},   {"arrow2.ico", "turn_arrow", 1},
    {"jaque.ico", "check_sign", 1},      {"jMate.ico", "mate_sign", 1},
};
constexpr uint8_t kIconTransparent = 3;

bool Fail(const std::string& error) {
  std::fprintf(stderr, "quadrivo_make_pictures: %s\n", error.c_str());
  return false;
}

bool MakeIcons(const ArtBook& book, const std::string& out) {
  for (const IconFile& icon : kIcons) {
    std::string error;
    Picture art;
    if (!ColourArt(book, icon.art, art, error)) return Fail(error);
    Picture file(art.width * icon.scale, art.height * icon.scale, kIconTransparent);
    Paste(file, art, 0, 0, icon.scale);
    if (!WriteBitmapFile(out + "/" + icon.file, file, kIconTransparent, false, error))
      return Fail(error);
  }
  return true;
}

bool MakePieces(const ArtBook& book, const std::string& out) {
  std::array<Picture, kPieceCount> pieces;
  std::string error;
  if (!ComposePieces(book, pieces, error)) return Fail(error);
  if (!WritePieceFile(out + "/quadrivo.pie", pieces, error)) return Fail(error);
  return true;
}

bool MakeToolbar(const ArtBook& book, const std::string& out) {
  Picture strip;
  std::string error;
  if (!ComposeToolbarStrip(book, strip, error)) return Fail(error);
  if (!WriteBitmapFile(out + "/quadrivo.bar", strip, kToolbarTransparent, false, error))
    return Fail(error);
  return true;
}

bool MakeCredits(const ArtBook& book, const std::string& out) {
  Picture credits;
  std::string error;
  if (!ComposeCreditsPicture(book, credits, error)) return Fail(error);
  // The about box draws this file with the two greys exchanged: store them exchanged.
  if (!WriteBitmapFile(out + "/credits.log", credits, kCreditsTransparent, true, error))
    return Fail(error);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quadrivo_make_pictures SOURCE_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string out = argv[2];
  ArtBook book;
  for (const char* name : kArtFiles) {
    std::string error;
    if (!ReadArtFile(source + "/" + name, book, error)) {
      Fail(error);
      return 1;
    }
  }
  bool made = MakePieces(book, out) && MakeIcons(book, out) && MakeToolbar(book, out) &&
              MakeCredits(book, out);
  return made ? 0 : 1;
}
