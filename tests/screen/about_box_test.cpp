// The about box: typing the credit lines with clicks, closing on a key or a mouse press, and
// everything under it and about the pointer put back.
#include "screen/about_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/mouse.h"
#include "platform/pc/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/speaker.h"
#include "platform/pc/vga.h"
#include "tests/screen/screen_fixture.h"
#include "toolkit/bitmap.h"
#include "toolkit/settings.h"

namespace {

constexpr Rect kBox{210, 120, 430, 380};
constexpr Rect kTypingLine{216, 359, 424, 374};  // inside the panel's edges

bool SameShape(const CursorShape& shape) {
  return mouseDriver.screenMask == shape.screenMask && mouseDriver.cursorMask == shape.cursorMask &&
         mouseDriver.hotX == shape.hotX && mouseDriver.hotY == shape.hotY;
}

std::size_t NonBlanks(std::string_view text) {
  return text.size() - std::count(text.begin(), text.end(), ' ');
}

// When each line starts, counted from the box's opening: n characters of 100 ms, then 250 ms.
double LineStart_ms(int lines) {
  double t = 0;
  for (int i = 0; i < lines; ++i)
    t += 100.0 * static_cast<double>(CreditLines[i % 4].Length()) + 250;
  return t;
}

class AboutBoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DrawStartScreen();
    opened_ms = host.NowMs();
  }
  // Events at a time counted from the opening.
  void At(double t_ms, std::function<void()> event) {
    After(opened_ms + t_ms - std::max(host.NowMs(), scriptEnd_ms), std::move(event));
  }
  // Shows the box and checks what every closing puts back; returns when it closed.
  double ShowAndClose() {
    const std::vector<uint8_t> before = ScreenArea(kBox);
    const std::size_t blocks = BlocksInUse();
    const int hidden = mouseDriver.hideCounter;
    ShowAboutBox();
    EXPECT_TRUE(AreaShows(kBox, before)) << "the screen under the box is put back";
    EXPECT_EQ(BlocksInUse(), blocks);
    EXPECT_EQ(mouseDriver.hideCounter, hidden);
    EXPECT_FALSE(KeyWaiting()) << "the key that closed the box is discarded";
    EXPECT_TRUE(SameShape(ArrowCursor));
    EXPECT_EQ(CurrentTone(), 0u);
    EXPECT_FALSE(swapGreys);
    EXPECT_EQ(panelColour, 0);
    // The pointer reaches every corner again.
    MousePointerMoved(0, 0);
    EXPECT_TRUE(mouseDriver.x == 0 && mouseDriver.y == 0);
    MousePointerMoved(639, 479);
    EXPECT_TRUE(mouseDriver.x == 639 && mouseDriver.y == 479);
    return host.NowMs() - opened_ms;
  }
  double opened_ms = 0;
};

void PressKey() {
  HostKey key;
  key.scanCode = 0x1E;
  key.character = 'a';
  KeyWentDown(key);
  KeyWentUp(key.scanCode);
}
void PressButton(int button) {
  MouseButtonChanged(button, true);
  MouseButtonChanged(button, false);
}

TEST_F(AboutBoxTest, KeyOrPressClosesItAtTheNextTest) {
  const double pause_ms = LineStart_ms(1) - 250;  // line 0 typed, the pause begins
  const struct {
    const char* what;
    bool key;
    double at_ms, closed_ms;
    std::size_t clicks;
  } cases[] = {
      {"key in the first character's wait", true, 40, 80, 0},
      {"left press in the first character's wait", false, 40, 80, 0},
      {"key during the first click", true, 90, 180, 1},
      {"key in the pause: closes once the line is cleared", true, pause_ms + 100, pause_ms + 250,
       NonBlanks(CreditLines[0])},
      {"press in the pause: after the next line's first character", false, pause_ms + 100,
       pause_ms + 330, NonBlanks(CreditLines[0])},
  };
  for (const auto& c : cases) {
    opened_ms = host.NowMs();
    const std::size_t tones = host.Tones().size();
    At(
        c.at_ms, c.key ? std::function<void()>(PressKey) : [] { PressButton(0); });
    EXPECT_DOUBLE_EQ(ShowAndClose(), c.closed_ms) << c.what;
    EXPECT_EQ(host.Tones().size() - tones, c.clicks) << c.what;
  }
}

TEST_F(AboutBoxTest, RightButtonClosesItToo) {
  At(250, [] { PressButton(1); });
  EXPECT_DOUBLE_EQ(ShowAndClose(), 280);
}

TEST_F(AboutBoxTest, TypesTheLinesOverAndOverWithAClickPerCharacter) {
  // Four lines, then line 0 again: the key comes in its fourth character's wait.
  const double again_ms = LineStart_ms(4);
  At(10, [] {
    EXPECT_TRUE(SameShape(HourglassCursor));
    EXPECT_FALSE(swapGreys) << "the greys are exchanged only while the picture is drawn";
    MousePointerMoved(0, 0);
  });
  At(20, [] {
    EXPECT_TRUE(mouseDriver.x == 220 && mouseDriver.y == 133);
    MousePointerMoved(639, 479);
  });
  At(30, [] {
    EXPECT_TRUE(mouseDriver.x == 420 && mouseDriver.y == 353);
    // The credits picture, drawn with light and dark grey exchanged.
    // Up to the panel's inner right edge, where the picture's transparent pixels show grey.
    const Rect picture{215, 125, std::min(424, 215 + ReadFileByte("credits.log", 18) - 1),
                       125 + ReadFileByte("credits.log", 22) - 1};
    const std::vector<uint8_t> expected = DrawnOver(picture, 0, [] {
      swapGreys = true;
      DrawBitmap("credits.log", 215, 125, 0);
      swapGreys = false;
    });
    EXPECT_TRUE(AreaShows(picture, expected));
    EXPECT_GT(CountColour(picture, 7) + CountColour(picture, 8), 0);
  });
  At(again_ms + 350, [] {
    // Only the first four characters of line 0 stand on the cleared line: nothing of line 3.
    EXPECT_TRUE(AreaShows(kTypingLine, DrawnOver(kTypingLine, 0, [] {
                            SmallText(219, 360, 4, LeftText, TopText, 10,
                                      CreditLines[0].View().substr(0, 4));
                          })));
  });
  At(again_ms + 360, PressKey);
  const std::size_t tones = host.Tones().size();
  EXPECT_DOUBLE_EQ(ShowAndClose(), again_ms + 380);

  // Every character takes 100 ms; every one but a blank clicks at 100 Hz for 20 ms once its
  // 80 ms have passed.
  std::vector<double> expected;
  ASSERT_LT(NonBlanks(CreditLines[0]), CreditLines[0].Length()) << "line 0 holds blanks";
  for (int line = 0; line <= 4; ++line) {
    const ShortString<36>& text = CreditLines[line % 4];
    const std::size_t typed = line < 4 ? text.Length() : 3;
    for (std::size_t j = 0; j < typed; ++j) {
      if (text[j] != ' ')
        expected.push_back(LineStart_ms(line) + 100.0 * static_cast<double>(j) + 80);
    }
  }
  std::vector<double> clicks;
  for (std::size_t i = tones; i < host.Tones().size(); ++i) {
    const ToneRecord& t = host.Tones()[i];
    EXPECT_EQ(t.frequency_hz, 100u);
    EXPECT_DOUBLE_EQ(t.duration_ms, 20);
    clicks.push_back(t.start_ms - opened_ms);
  }
  EXPECT_EQ(clicks, expected);
}

}  // namespace
