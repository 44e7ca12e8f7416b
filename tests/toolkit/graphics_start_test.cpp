// The graphics start with its driver-directory prompt, run as a program on the headless host
// with typed answers queued; and the toolkit's start values.
#include "toolkit/graphics_start.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "devices/mouse.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/vga.h"
#include "test_support.h"
#include "tests/support/driver_prompt.h"
#include "toolkit/settings.h"

using namespace test_support;

using namespace driver_prompt;

namespace {

// Each test starts from a machine whose current directory is an empty scratch folder, so the
// driver can't be found until the test copies the library files somewhere.
class GraphicsStartTest : public testing::Test {
 protected:
  void SetUp() override {
    // A global that outlives a test: a 479 left by an earlier start would satisfy half of
    // GraphicsOn().
    maxY = 0;
    MachineOptions options;
    options.directory = dir.Str();
    ResetMachine(host, options);
  }

  // A folder of the current directory holding the library files.
  void MakeLibraryFolder(const std::string& name) {
    fs::create_directory(dir.Path() / name);
    ASSERT_GT(CopyLibraryFiles(dir.Path() / name), 0);
  }

  int Run(const std::string& path = "") {
    // Static, so the lambda can name it without a capture; assigned separately because an
    // initialiser would run only on the first call.
    static std::string startPath;
    startPath = path;
    return RunBody([] { StartGraphics(VGA, VGAHi, startPath); });
  }

  // Mode 0x12 is the 640 x 480 VGA mode, whose last row is 479; the adapter and the toolkit's own
  // limit must agree.
  bool GraphicsOn() const { return vga.mode == 0x12 && maxY == 479; }

  HeadlessHost host;
  TempFolder dir;
};

TEST_F(GraphicsStartTest, DriverInTheCurrentDirectoryStartsAtOnce) {
  ASSERT_GT(CopyLibraryFiles(dir.Path()), 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(GraphicsOn());
  EXPECT_EQ(host.ConsoleText(), "");
}

TEST_F(GraphicsStartTest, MissingDriverPromptsUntilTheBreakAtTheEndOfInput) {
  // No answer is queued, so the first prompt meets the end of input, which shows as ^C and ends
  // the program with 255.
  EXPECT_EQ(Run(), 255);
  EXPECT_EQ(host.ConsoleText().substr(0, kMessage.size() + kPrompt.size()), kMessage + kPrompt);
  EXPECT_EQ(Count(host.ConsoleText(), kPrompt), 1);
  EXPECT_NE(host.ConsoleText().find("^C"), std::string::npos);
  EXPECT_FALSE(GraphicsOn());
}

TEST_F(GraphicsStartTest, AnswersAreTriedUntilOneHoldsTheDriver) {
  MakeLibraryFolder("LIB");
  // prompts includes the one at which the input ran out: the single empty answer uses up the first
  // prompt and the second ends in 255.
  struct Case {
    std::vector<std::string> answers;
    int exitCode, prompts;
  };
  // The folder name is exactly 80 characters. With "xyz" added, the cut gives the name back; with
  // one 'd' fewer, the cut leaves 79 of them and an 'x', which matches no folder.
  const std::string longName(80, 'd');
  const Case cases[] = {
      {{"nowhere", "lib"}, 0, 2},
      {{"lib\\"}, 0, 1},
      {{"LIB"}, 0, 1},
      {{"", "lib"}, 0, 2},  // an empty answer tries the current directory again
      {{""}, 255, 2},
      {{longName + "xyz"}, 0, 1},  // cut to its first 80 characters
      {{longName.substr(1) + "xyz"}, 255, 2},
  };
  fs::create_directory(dir.Path() / longName);
  ASSERT_GT(CopyLibraryFiles(dir.Path() / longName), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    // A new host for each case, so neither console text nor unread answers carry over to the next.
    HeadlessHost fresh;
    MachineOptions options;
    options.directory = dir.Str();
    ResetMachine(fresh, options);
    for (const std::string& answer : c.answers) fresh.QueueInputLine(answer);
    maxY = 0;
    int code = RunBody([] { StartGraphics(VGA, VGAHi, ""); });
    EXPECT_EQ(code, c.exitCode);
    // Counted as one string, so the message has to come again right before each prompt.
    EXPECT_EQ(Count(fresh.ConsoleText(), kMessage + kPrompt), c.prompts) << fresh.ConsoleText();
    EXPECT_EQ(vga.mode == 0x12 && maxY == 479, c.exitCode == 0);
  }
}

TEST_F(GraphicsStartTest, PathGivenByTheCallerIsTriedFirst) {
  MakeLibraryFolder("lib");
  EXPECT_EQ(Run("lib"), 0);
  EXPECT_TRUE(GraphicsOn());
  EXPECT_EQ(host.ConsoleText(), "");
}

TEST_F(GraphicsStartTest, BreakKeyAtThePromptEndsTheProgram) {
  MakeLibraryFolder("lib");
  host.QueueInputLine("lib");
  // The break is already pending when the prompt reads. The queued "lib" would have started the
  // graphics, so 255 shows that the break wins over a waiting answer.
  int code = RunBody([] {
    BreakPressed();
    StartGraphics(VGA, VGAHi, "");
  });
  EXPECT_EQ(code, 255);
  EXPECT_NE(host.ConsoleText().find(kPrompt + "^C"), std::string::npos) << host.ConsoleText();
  EXPECT_FALSE(GraphicsOn());
}

TEST_F(GraphicsStartTest, OtherGraphicsErrorsEndWithExitCodeOne) {
  // A damaged driver file, and a display that cannot show the graphics mode.
  struct Case {
    const char* what;
    bool damagedDriver, display;
  };
  for (const Case& c : {Case{"damaged driver", true, true}, Case{"no display", false, false}}) {
    SCOPED_TRACE(c.what);
    HeadlessHost fresh;
    TempFolder folder;
    ASSERT_GT(CopyLibraryFiles(folder.Path()), 0);
    if (c.damagedDriver) {
      for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (Lower(entry.path().extension().string()) == ".bgi") WriteFile(entry.path(), {'x', 'y'});
    }
    fresh.SetDisplayAvailable(c.display);
    MachineOptions options;
    options.directory = folder.Str();
    ResetMachine(fresh, options);
    maxY = 0;
    EXPECT_EQ(RunBody([] { StartGraphics(VGA, VGAHi, ""); }), 1);
    const std::string& text = fresh.ConsoleText();
    // Stops the test here on a mismatch: with a text shorter than the message, the substr below
    // would throw.
    ASSERT_EQ(text.substr(0, kMessage.size()), kMessage);
    // The match covers the whole remainder, so one error line with a negative code must end the
    // output, with no prompt after it.
    EXPECT_TRUE(std::regex_match(text.substr(kMessage.size()), std::regex("Error -[1-9][0-9]*\n")))
        << text;
    EXPECT_EQ(maxY, 0);
  }
}

TEST(ToolkitStart, GivesTheSettingsTheirStartValuesAndResetsTheMouse) {
  HeadlessHost host;
  ResetMachine(host, MachineOptions{});
  // Values other than the expected ones go in first, so the checks on them can pass only if
  // ToolkitStart() sets them.
  windowIconName = "other.ico";
  panelColour = 3;
  titleBarColour = 4;
  swapGreys = true;
  pendingCommand = 9;
  SetPointerVisible(true);
  ToolkitStart();
  EXPECT_EQ(windowIconName, "win.ico");
  EXPECT_EQ(panelColour, 8);
  EXPECT_EQ(titleBarColour, 1);
  EXPECT_FALSE(swapGreys);
  EXPECT_EQ(pendingCommand, 0);
  EXPECT_EQ(imageScaleX, 100);
  EXPECT_EQ(imageScaleY, 100);
  EXPECT_FALSE(MousePointerShown());
}

}  // namespace
