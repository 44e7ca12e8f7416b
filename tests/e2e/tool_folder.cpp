/*
 * Gives each test a folder named after the test and the process id, cleared before it runs and
 * removed with its contents afterwards.
 */
#include "tests/e2e/tool_folder.h"

#include <unistd.h>

#include <string>

void ToolFolderTest::SetUp() {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  folder = std::filesystem::temp_directory_path() /
           ("quadrivo-e2e-" + test + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
}

void ToolFolderTest::TearDown() { std::filesystem::remove_all(folder); }
