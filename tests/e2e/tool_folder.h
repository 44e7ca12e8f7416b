// A fresh folder for each test that runs the real tool: its working directory, where the
// screenshots and the tone log land. The name holds the process id, so that test runs of
// several builds at once keep apart.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

class ToolFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path folder;
};
