// The game's cache folder for the X library's compose table: only where the library would keep
// none of its own, under the user's cache folder.
#include "hosts/sdl/compose_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// The first test checks the choice of folder as a table of settings and expected paths. The other
// two call ApplyComposeCache on a scratch folder and look at its result in the file system and in
// XCOMPOSECACHE. That variable belongs to the whole process, so both clear it before the call.
TEST(ComposeCache, FolderChosenOnlyWhenTheLibraryKeepsNoneOfItsOwn) {
  struct Case {
    const char* what;
    // The braces give, in order, XCOMPOSECACHE, the XDG cache folder, the home folder, whether
    // ~/.compose-cache exists and whether the user is root.
    ComposeCacheSetting setting;
    // An empty string means that no folder is chosen.
    std::string folder;
  };
  const Case cases[] = {
      {"home only",
       {nullptr, nullptr, "/home/ana", false, false},
       "/home/ana/.cache/quadrivo/compose"},
      {"XDG cache folder",
       {nullptr, "/var/cache/ana", "/home/ana", false, false},
       "/var/cache/ana/quadrivo/compose"},
      {"relative XDG folder is ignored",
       {nullptr, "cache", "/home/ana", false, false},
       "/home/ana/.cache/quadrivo/compose"},
      {"empty XCOMPOSECACHE is none",
       {"", nullptr, "/home/ana", false, false},
       "/home/ana/.cache/quadrivo/compose"},
      {"the user's XCOMPOSECACHE", {"/tmp/mine", nullptr, "/home/ana", false, false}, ""},
      {"the user's ~/.compose-cache", {nullptr, nullptr, "/home/ana", true, false}, ""},
      {"root: the library keeps none", {nullptr, nullptr, "/root", false, true}, ""},
      {"no home", {nullptr, nullptr, nullptr, false, false}, ""},
      {"relative home", {nullptr, nullptr, "ana", false, false}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeCacheFolder(c.setting), c.folder) << c.what;
}

TEST(ComposeCache, MissingFoldersMadePrivateAndTheCacheNamedInTheEnvironment) {
  TempFolder scratch;
  // Nothing here creates "ana", so the call starts with even the home folder missing.
  const std::string home = (scratch.Path() / "ana").string();
  unsetenv("XCOMPOSECACHE");
  ASSERT_TRUE(ApplyComposeCache({nullptr, nullptr, home.c_str(), false, false}));
  const std::string folder = home + "/.cache/quadrivo/compose";
  // This has to stop the test on null, since the next line builds a string from the pointer.
  ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
  EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), folder);
  for (const std::string& made : {home + "/.cache", home + "/.cache/quadrivo", folder}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    // The mask drops the file type bits from st_mode; 0700 leaves access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  // Left set, the variable would go on naming a scratch folder in later tests.
  unsetenv("XCOMPOSECACHE");
}

TEST(ComposeCache, NothingSetWhenTheFolderCannotBeMade) {
  TempFolder scratch;
  const std::string file = (scratch.Path() / "file").string();
  std::fclose(std::fopen(file.c_str(), "w"));  // a file where the cache folder would go
  unsetenv("XCOMPOSECACHE");
  // The XDG path is absolute, so it is the one used even with no home, but it names a plain file
  // and no folder can be made beneath it.
  EXPECT_FALSE(ApplyComposeCache({nullptr, file.c_str(), nullptr, false, false}));
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
}

}  // namespace
