// A fresh folder for each test that runs the real tool: its working directory, where the
// screenshots and the tone log land.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

class ToolFolderTest : public ::testing::Test {
 protected:
  TempFolder scratch{"e2e"};
  std::filesystem::path folder = scratch.Path();
};
