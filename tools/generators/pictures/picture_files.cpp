/*
 * Encodes pictures as 4-bit bitmap and piece files and decodes both to one byte per pixel. The
 * writers build the whole file in memory and then pass it to WriteBytes. Bitmap pixels go through
 * FileIndex into the file's colour order and are read back as those stored indices, while piece
 * pixels keep their screen colours. Each reader mirrors its writer's nibble and row order, so the
 * two must change together.
 */
#include "tools/generators/pictures/picture_files.h"

#include <fstream>
#include <iterator>

// Colour 1 (binary 0001) becomes 4 (0100) and 6 (0110) becomes 3 (0011). The header's extern
// declaration gives this const table external linkage.
const uint8_t ScreenFileColour[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

namespace {

// The standard 16-colour table in Windows order, as blue, green, red, 0.
constexpr uint8_t kColourTable[16][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};
// 72 / 0.0254 is 2834.6, rounded up.
constexpr int kPixelsPerMetre = 2835;  // 72 dots per inch

// Low byte first whatever the host's byte order: 118 is stored as 0x76, 0x00.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Reads two bytes without a range test; the caller must have checked the size.
uint32_t Get16(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

uint8_t FileIndex(uint8_t screenColour, bool swapGreys) {
  // The else matters: without it a 7 turned into 8 would be turned straight back. Both greys map
  // to themselves in the table, so a swapped 7 is stored as 8.
  if (swapGreys && screenColour == 7) screenColour = 8;
  else if (swapGreys && screenColour == 8) screenColour = 7;
  return ScreenFileColour[screenColour & 15];
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state and the write then does nothing, so one test
  // here reports that too.
  if (!file) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

// Bytes of one stored row: whole 32-bit words, that is the width rounded up to 8 pixels.
uint32_t RowBytes(uint32_t width) { return (width + 7) / 8 * 4; }

}  // namespace

bool WriteBitmapFile(const std::string& path, const Picture& picture, uint8_t paddingColour,
                     bool swapGreys, std::string& error) {
  const uint32_t width = static_cast<uint32_t>(picture.width);
  const uint32_t height = static_cast<uint32_t>(picture.height);
  const uint32_t rowBytes = RowBytes(width);
  const uint32_t imageBytes = rowBytes * height;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, kBitmapPixelOffset + imageBytes);  // bfSize
  Put32(out, 0);                                // reserved
  Put32(out, kBitmapPixelOffset);               // bfOffBits
  // 14 bytes of file header, 40 from here and 64 of colour table make up kBitmapPixelOffset, so a
  // field added or dropped would move the pixels away from the offset written above.
  Put32(out, 40);                               // biSize
  Put32(out, width);
  Put32(out, height);  // positive: bottom-up rows
  Put16(out, 1);       // planes
  Put16(out, 4);       // bits per pixel
  Put32(out, 0);       // no compression
  Put32(out, imageBytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 16);  // colours used
  Put32(out, 0);   // all important
  for (const auto& entry : kColourTable) out.insert(out.end(), entry, entry + 4);
  // The padding is a screen colour as well and takes the same mapping and grey exchange as the
  // pixels.
  const uint8_t padding = FileIndex(paddingColour, swapGreys);
  for (uint32_t stored = 0; stored < height; ++stored) {
    const int y = static_cast<int>(height - 1 - stored);
    // Runs over the nibbles of the padded row. A width of 33 gives 20 bytes or 40 nibbles: the
    // pair at x = 32 holds the last pixel and one padding nibble, and three bytes of padding
    // follow.
    for (uint32_t x = 0; x < rowBytes * 2; x += 2) {
      uint8_t left = x < width ? FileIndex(picture.At(x, y), swapGreys) : padding;
      uint8_t right = x + 1 < width ? FileIndex(picture.At(x + 1, y), swapGreys) : padding;
      out.push_back(static_cast<uint8_t>(left << 4 | right));
    }
  }
  return WriteBytes(path, out, error);
}

bool WritePieceFile(const std::string& path, const std::array<Picture, kPieceCount>& pieces,
                    std::string& error) {
  std::vector<uint8_t> pixels;
  pixels.reserve(kPieceStoreBytes + 1);
  for (const Picture& piece : pieces) {
    // Checked before anything is written, so a wrong size leaves an existing file untouched.
    if (piece.width != kPieceSize || piece.height != kPieceSize) {
      error = path + ": a piece picture is not 33 x 33";
      return false;
    }
    pixels.insert(pixels.end(), piece.colour.begin(), piece.colour.end());
  }
  // Twelve pictures give 13068 pixels; growing to 13070 keeps the count even, so pixels[n + 1]
  // below stays in range.
  pixels.resize(kPieceStoreBytes + 1, 0);  // the spare pixel and the unused last nibble
  const char header[kPieceFileHeaderBytes] = {'Q', 'u', 'a', 'd', 'r', 'i',
                                              'v', 'o', 'P', 'i', 0x1A};
  std::vector<uint8_t> out(header, header + kPieceFileHeaderBytes);
  for (size_t n = 0; n < pixels.size(); n += 2) {
    out.push_back(static_cast<uint8_t>((pixels[n] & 15) << 4 | (pixels[n + 1] & 15)));
  }
  return WriteBytes(path, out, error);
}

// An unreadable file gives an empty vector, which both readers below reject as too short.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
}

bool ReadBitmapImage(const std::vector<uint8_t>& bytes, BitmapImage& image) {
  // Makes the header reads below safe to index; the second test needs the width and height they
  // deliver.
  if (bytes.size() < kBitmapPixelOffset) return false;
  image.width = Get16(bytes, 18);
  image.height = Get16(bytes, 22);
  const uint32_t rowBytes = RowBytes(image.width);
  if (bytes.size() < kBitmapPixelOffset + static_cast<size_t>(rowBytes) * image.height)
    return false;
  image.fileIndex.assign(static_cast<size_t>(image.width) * image.height, 0);
  for (uint32_t stored = 0; stored < image.height; ++stored) {
    const size_t row = kBitmapPixelOffset + static_cast<size_t>(stored) * rowBytes;
    // The first stored row is the bottom one, so it lands in the last row of the image.
    const uint32_t y = image.height - 1 - stored;
    for (uint32_t x = 0; x < image.width; ++x) {
      uint8_t packed = bytes[row + x / 2];
      image.fileIndex[y * image.width + x] = x % 2 == 0 ? packed >> 4 : packed & 15;
    }
  }
  return true;
}

bool ReadPieceStore(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& store) {
  if (bytes.size() < static_cast<size_t>(kPieceFileBytes)) return false;
  store.assign(kPieceStoreBytes, 0);
  for (int n = 0; n < kPieceStoreBytes; ++n) {
    // The last pixel, n = 13068, is the high nibble of byte 11 + 6534 = 6545, the final byte of
    // the file.
    uint8_t packed = bytes[kPieceFileHeaderBytes + n / 2];
    store[n] = n % 2 == 0 ? packed >> 4 : packed & 15;
  }
  return true;
}
