// The VGA driver file EGAVGA.BGI as the library reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DriverMode {
  int driver = 0, mode = 0;
  int width = 0, height = 0, colours = 0;
  uint8_t biosMode = 0;
};

// Reads a driver file image; false when it is damaged in any way.
bool ParseDriverFile(const uint8_t* data, std::size_t size, std::vector<DriverMode>& modes);
