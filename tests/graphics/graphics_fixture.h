// A machine on the headless host with the graphics library started from the build's files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/graph.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "tests/support/temp_folder.h"

inline const std::string kLibraryDir = QUADRIVO_LIBRARY_DIR;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  HeadlessHost host;
};

// Pixels of a colour in the inclusive rectangle (screen coordinates, clipped to the screen).
int CountColour(int x1, int y1, int x2, int y2, int colour);
// Pixels of any colour but 0 on the whole screen.
int CountInk();
// The bounding box of the pixels that are not 0; false when there are none.
struct Box {
  int left, top, right, bottom;
};
bool InkBox(Box& box);
// Clears the whole screen to colour 0.
void ClearScreen();

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
