// The bad-input tests' entry: which tool and data files to use, then GoogleTest.
//
//   bad_inputs_tests [--tool=PATH] [--data=DIR] [gtest options]
//
// By default the tool and the data files of this build; the sanitized run passes the tool
// built with AddressSanitizer and UndefinedBehaviorSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "tests/bad_inputs/bad_input_run.h"

int main(int argc, char** argv) {
  Setup().tool = std::string(QUADRIVO_DIST_DIR) + "/quadrivo-headless";
  Setup().dataDir = QUADRIVO_DIST_DIR;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--tool=")) {
      Setup().tool = std::string(arg.substr(7));
    } else if (arg.starts_with("--data=")) {
      Setup().dataDir = std::string(arg.substr(7));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  // The runs change into folders of their own.
  Setup().tool = std::filesystem::absolute(Setup().tool).string();
  Setup().dataDir = std::filesystem::absolute(Setup().dataDir).string();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
