// The tick routine on its own: tips, presses and the quiet cases, over a patterned screen
// with the four buttons of the program's toolbar.
#include "toolbar/toolbar_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "devices/mouse.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "platform/pc/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"
#include "tests/support/machine_start.h"
#include "toolbar/button_list.h"
#include "toolkit/graphics_start.h"
#include "toolkit/settings.h"

namespace {

std::vector<int> actionsRun;
void Action1() { actionsRun.push_back(1); }
void Action2() { actionsRun.push_back(2); }
void Action3() { actionsRun.push_back(3); }
void Action4() { actionsRun.push_back(4); }

// The program's buttons: " Nuevo " at 15, " Deshacer " at 38, ... all at y 24.
constexpr int kButtonY = 24;
constexpr int kNuevoX = 15, kDeshacerX = 38;

class ToolbarTickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMachineBeforeTheMainScreen(host);
    SetPointerVisible(true);
    // A pattern under the toolbar, so that anything not put back exactly shows.
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 220; ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
    }
    actionsRun.clear();
    toolBar.Init();
    toolBar.Insert(" Nuevo ", 15, 24, Action1, 1);
    toolBar.Insert(" Deshacer ", 38, 24, Action2, 2);
    toolBar.Insert(" Acerca de... ", 61, 24, Action3, 3);
    toolBar.Insert(" Salir ", 84, 24, Action4, 4);
    KeyWentUp(scan::Enter);  // the key that started the program has been let go
    baseBlocks = BlocksInUse();
  }
  void TearDown() override { toolBar.Clear(); }

  // Later input for the running tick, timed from now; `shot NAME` lines run probes[NAME].
  void Script(const std::string& text) {
    if (host.ScriptEndMs() < host.NowMs()) host.ExtendScript(host.NowMs() - host.ScriptEndMs());
    // Probes are the script's shots, whose names end in ".png".
    std::string withShotNames = std::regex_replace(text, std::regex("(shot \\w+)"), "$1.png");
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript(withShotNames, commands, error)) << error;
    ApplyScript(commands, host, [this](const std::string& file, const Screenshot&) {
      const std::string name = file.substr(0, file.size() - 4);
      ASSERT_TRUE(probes.count(name)) << name;
      probes[name]();
    });
  }

  // A tick arriving: the machine's idle count starts again, as with any interrupt.
  static void Tick() {
    NoteActivity();
    ToolbarTick();
  }

  static std::vector<uint8_t> Screen() { return {vga.pixels.begin(), vga.pixels.end()}; }

  HeadlessHost host;
  std::map<std::string, std::function<void()>> probes;
  std::size_t baseBlocks = 0;
};

// The tip of a caption anchored at the pointer (px, py): a yellow box with a black border
// from (px + 10, py + 11) to (px + w + 3, py + 14 + h), w the width of the caption and "M".
::testing::AssertionResult ShowsTip(int px, int py, const std::string& caption) {
  TextSettingsType saved;
  GetTextSettings(saved);
  SetTextStyle(SmallFont, HorizDir, 4);
  int w = TextWidth(caption + "M"), h = TextHeight("M");
  SetTextStyle(saved.font, saved.direction, saved.charSize);
  const int x1 = px + 10, y1 = py + 11, x2 = px + w + 3, y2 = py + 14 + h;
  struct Expected {
    int x, y, colour;
  } expected[] = {{x1, y1, 0},          {x2, y2, 0},          {x1, y2, 0},         {x2, y1, 0},
                  {x1 + 1, y2 - 1, 14}, {x2 - 1, y2 - 1, 14}, {x2 - 1, y1 + 1, 14}};
  for (const Expected& e : expected) {
    if (VgaPixel(e.x, e.y) != e.colour) {
      return ::testing::AssertionFailure() << "tip pixel (" << e.x << ", " << e.y << ") is "
                                           << int(VgaPixel(e.x, e.y)) << ", not " << e.colour;
    }
  }
  int black = 0;
  for (int y = y1 + 1; y < y2; ++y) {
    for (int x = x1 + 1; x < x2; ++x) black += VgaPixel(x, y) == 0;
  }
  if (black == 0) return ::testing::AssertionFailure() << "no caption inside the tip";
  return ::testing::AssertionSuccess();
}

// The bevel of a button: raised white/light grey at the top left, or sunk black/dark grey.
::testing::AssertionResult BevelLooks(int bx, int by, bool pressed) {
  const int outerTopLeft = pressed ? 0 : 15, outerBottomRight = pressed ? 15 : 0;
  const int innerTopLeft = pressed ? 8 : 7;
  if (VgaPixel(bx + 5, by) == outerTopLeft && VgaPixel(bx, by + 5) == outerTopLeft &&
      VgaPixel(bx + 5, by + 22) == outerBottomRight &&
      VgaPixel(bx + 22, by + 5) == outerBottomRight && VgaPixel(bx + 5, by + 1) == innerTopLeft) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the bevel at (" << bx << ", " << by << ") is not " << (pressed ? "pressed" : "raised");
}

TEST_F(ToolbarTickTest, TipAfterRestThenNextButtonsTipInTheSameTick) {
  SetColor(5);
  SetLineStyle(DottedLn, 0x1234, ThickWidth);
  SetFillStyle(SolidFill, 6);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, 1);
  SetViewPort(100, 100, 300, 200, false);
  const auto before = Screen();
  MousePointerMoved(20, 30);

  bool tipEarly = true, tipShown = false, secondTip = false, pointerShown = false;
  probes["early"] = [&] { tipEarly = ShowsTip(20, 30, " Nuevo "); };
  probes["tip"] = [&] {
    tipShown = ShowsTip(20, 30, " Nuevo ");
    pointerShown = MousePointerShown();
  };
  probes["second"] = [&] {
    secondTip = ShowsTip(45, 33, " Deshacer ");
    EXPECT_FALSE(ShowsTip(20, 30, " Nuevo ")) << "the first tip is taken away";
  };
  Script(
      "wait 250\nshot early\nwait 150\nshot tip\nwait 50\nmove 45 33\nwait 400\nshot second\n"
      "wait 50\nmove 200 100");
  Tick();

  EXPECT_FALSE(tipEarly);
  EXPECT_TRUE(tipShown);
  EXPECT_TRUE(pointerShown);
  EXPECT_TRUE(secondTip);
  EXPECT_TRUE(actionsRun.empty());
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(BlocksInUse(), baseBlocks);
  // The interrupted program's settings are all back.
  EXPECT_EQ(GetColor(), 5);
  LineSettingsType line;
  GetLineSettings(line);
  EXPECT_EQ(line.lineStyle, DottedLn);
  EXPECT_EQ(line.thickness, ThickWidth);
  FillSettingsType fill;
  GetFillSettings(fill);
  EXPECT_EQ(fill.colour, 6);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, DefaultFont);
  EXPECT_EQ(text.charSize, 1);
  EXPECT_EQ(text.horiz, CenterText);
  EXPECT_EQ(text.vert, 1);
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 100);
  EXPECT_EQ(view.y1, 100);
  EXPECT_EQ(view.x2, 300);
  EXPECT_EQ(view.y2, 200);
  EXPECT_FALSE(view.clip);
}

TEST_F(ToolbarTickTest, KeyKeepsTheTickQuietUntilADiagonalMove) {
  const auto before = Screen();
  HostKey space;
  space.scanCode = scan::Space;
  space.character = ' ';

  // A key held: only the pointer position is noted.
  MousePointerMoved(20, 30);
  KeyWentDown(space);
  double start_ms = host.NowMs();
  Tick();
  EXPECT_EQ(keyPointerX, 20);
  EXPECT_EQ(keyPointerY, 30);
  EXPECT_EQ(host.NowMs(), start_ms);

  // Let go and moved straight down, or straight across: still quiet.
  KeyWentUp(scan::Space);
  for (auto [x, y] : {std::pair{20, 40}, std::pair{30, 30}}) {
    MousePointerMoved(x, y);
    Tick();
    EXPECT_EQ(host.NowMs(), start_ms) << x << ", " << y;
  }

  // A diagonal move: the tip waits, and a key going down during the wait cancels it.
  MousePointerMoved(25, 35);
  start_ms = host.NowMs();
  Script("wait 100\ndown Space");
  Tick();
  EXPECT_LT(host.NowMs() - start_ms, 150);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(keyPointerX, 25);
  EXPECT_EQ(keyPointerY, 35);
  KeyWentUp(scan::Space);

  // Moved on diagonally once more: now the tip shows.
  MousePointerMoved(28, 38);
  bool tipShown = false;
  probes["tip"] = [&] { tipShown = ShowsTip(28, 38, " Nuevo "); };
  Script("wait 400\nshot tip\nwait 10\nmove 300 300");
  Tick();
  EXPECT_TRUE(tipShown);
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(actionsRun.empty());
}

TEST_F(ToolbarTickTest, QuietOutsideTheToolbarBoxAndWithAnEmptyToolbar) {
  const auto before = Screen();
  const double start_ms = host.NowMs();
  MousePointerMoved(107, 30);  // right of the last button
  Tick();
  MousePointerMoved(20, 46);  // below the buttons' hit areas
  Tick();
  toolBar.Clear();
  MousePointerMoved(20, 30);
  Tick();
  EXPECT_EQ(host.NowMs(), start_ms);
  EXPECT_EQ(Screen(), before);
}

struct PressCase {
  const char* name;
  const char* script;  // after the pointer is put on " Deshacer " at (45, 30)
  bool downSeen;       // the "held" probe finds the button pushed in
  int actions;         // times the button's action ran
};

TEST_F(ToolbarTickTest, PressRunsTheActionOnlyOnAReleaseOverTheButton) {
  const PressCase cases[] = {
      {"released inside", "wait 100\npress\nwait 50\nshot held\nwait 10\nrelease", true, 1},
      {"dragged out, released outside",
       "wait 100\npress\nwait 50\nshot held\nwait 10\nmove 45 80\nwait 20\nshot out\nwait 10\n"
       "release",
       true, 0},
      {"dragged out and back, released inside",
       "wait 100\npress\nwait 20\nmove 45 80\nwait 20\nshot out\nwait 10\nmove 50 35\nwait 20\n"
       "shot held\nwait 10\nrelease",
       true, 1},
      {"clicked during the wait", "wait 100\nclick 45 30", false, 1},
      {"pressed while the tip shows",
       "wait 400\nshot tip\nwait 10\npress\nwait 20\nshot held\nwait 10\nrelease", true, 1},
  };
  const auto before = Screen();
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    actionsRun.clear();
    bool downSeen = false, upWhenOut = true, tipShown = true;
    probes["held"] = [&] {
      downSeen = BevelLooks(kDeshacerX, kButtonY, true);
      // The picture moves one pixel right and down with the button.
      for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(VgaPixel(kDeshacerX + 3 + i, kButtonY + 3 + i),
                  before[(kButtonY + 2 + i) * kScreenWidth + kDeshacerX + 2 + i]);
      }
    };
    probes["out"] = [&] { upWhenOut = BevelLooks(kDeshacerX, kButtonY, false); };
    probes["tip"] = [&] { tipShown = ShowsTip(45, 30, " Deshacer "); };
    MousePointerMoved(45, 30);
    keyPointerX = keyPointerY = 0;
    Script(c.script);
    Tick();
    EXPECT_EQ(downSeen, c.downSeen);
    EXPECT_TRUE(upWhenOut);
    EXPECT_TRUE(tipShown);
    EXPECT_EQ(actionsRun, std::vector<int>(c.actions, 2));
    EXPECT_TRUE(BevelLooks(kDeshacerX, kButtonY, false));
    EXPECT_FALSE(pressSeen);
    EXPECT_EQ(BlocksInUse(), baseBlocks);
    // Only the raised bevel is new; the picture inside it is back in place.
    for (int y = kButtonY + 2; y <= kButtonY + 20; ++y) {
      for (int x = kDeshacerX + 2; x <= kDeshacerX + 20; ++x) {
        ASSERT_EQ(VgaPixel(x, y), before[y * kScreenWidth + x]) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(VgaPixel(kNuevoX + 5, kButtonY), before[kButtonY * kScreenWidth + kNuevoX + 5]);
}

void OtherHandler() {}

TEST_F(ToolbarTickTest, WatchInstallsTheTickAndPutsTheOldVectorBack) {
  SetInterruptVector(0x1C, OtherHandler);
  WatchToolbar(true);
  EXPECT_EQ(GetInterruptVector(0x1C), &ToolbarTick);
  EXPECT_EQ(savedTickVector, &OtherHandler);
  WatchToolbar(false);
  EXPECT_EQ(GetInterruptVector(0x1C), &OtherHandler);
}

}  // namespace
