// Build step: the driver source (data/library/egavga_driver.txt) to EGAVGA.BGI.
//   make_driver egavga_driver.txt EGAVGA.BGI
// The layout of EGAVGA.BGI is in platform/graphics/library_files.h. Source lines:
//   name NAME                                  at most 8 ASCII characters
//   mode DRIVER MODE WIDTH HEIGHT COLOURS BIOS one driver/mode pair (BIOS mode in hex)
// Text after "#" is a comment. Any error fails the build with its line number.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/graphics/library_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_driver DRIVER.txt EGAVGA.BGI\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::string name, line;
  std::vector<uint8_t> modes;
  std::size_t modeCount = 0;
  int lineNumber = 0;
  auto fail = [&](const char* why) {
    std::cerr << argv[1] << ":" << lineNumber << ": " << why << "\n";
    return 1;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword == "name") {
      if (!(words >> name) || name.size() > 8) return fail("a name of 1 to 8 characters");
    } else if (keyword == "mode") {
      unsigned driver, mode, width, height, colours, bios;
      if (!(words >> driver >> mode >> width >> height >> colours >> std::hex >> bios) ||
          driver > 255 || mode > 255 || width > 0xFFFF || height > 0xFFFF || colours > 255 ||
          bios > 255)
        return fail("mode DRIVER MODE WIDTH HEIGHT COLOURS BIOS");
      const unsigned fields[] = {driver, mode,        width,   width >> 8,
                                 height, height >> 8, colours, bios};
      for (unsigned f : fields) modes.push_back(static_cast<uint8_t>(f));
      ++modeCount;
    } else {
      return fail("unknown keyword");
    }
  }
  if (name.empty() || modeCount < 1 || modeCount > kDriverLargestModeCount)
    return fail("a name and 1 to 16 modes");
  std::vector<uint8_t> out(kDriverMagic, kDriverMagic + 4);
  out.push_back(kDriverVersion);
  out.push_back(static_cast<uint8_t>(modeCount));
  name.resize(8, '\0');
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), modes.begin(), modes.end());
  const uint32_t crc = Crc32(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file ? 0 : 1;
}
