// The page's input on its way to the program: events in their order, each after its gap, none
// that fell due after a coming tick, the gaps waived while the program only waits; and the
// pointer events of a mouse and of a finger as the program's moves and button changes.
#include "hosts/web/web_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "hosts/web/web_pointer.h"

namespace {

// An event as a short text: "move 10 20", "move 10 20 touch", "left down", "right up touch".
std::string Describe(const PageEvent& e) {
  static const char* const kButtons[] = {"left", "right", "middle"};
  std::string text = e.kind == PageEvent::Kind::PointerMoved
                         ? "move " + std::to_string(e.x) + " " + std::to_string(e.y)
                         : std::string(kButtons[e.button]) + (e.down ? " down" : " up");
  return e.touch ? text + " touch" : text;
}

// Everything the queue hands over at now_ms.
std::vector<std::string> TakeAll(PageInput& input, double now_ms, double due_ms = 1e300) {
  std::vector<std::string> taken;
  PageEvent event;
  while (input.Take(now_ms, due_ms, event)) taken.push_back(Describe(event));
  return taken;
}

PageEvent Move(int x, int y) {
  PageEvent event;
  event.x = x;
  event.y = y;
  return event;
}

using Texts = std::vector<std::string>;

TEST(PageInput, HandsEventsOverInOrderEachAfterItsGapSinceTheOneBefore) {
  PageInput input;
  input.Push(Move(1, 1), 0);
  input.Push(Move(2, 2), 0, 70);
  input.Push(Move(3, 3), 0, 40);
  EXPECT_EQ(TakeAll(input, 5), Texts{"move 1 1"});  // the gap counts from here
  EXPECT_EQ(input.NextDue_ms(), 75);
  EXPECT_EQ(TakeAll(input, 74), Texts{});
  EXPECT_EQ(TakeAll(input, 80), Texts{"move 2 2"});
  EXPECT_EQ(TakeAll(input, 119), Texts{});
  EXPECT_EQ(TakeAll(input, 120), Texts{"move 3 3"});
  EXPECT_TRUE(input.Empty());
  EXPECT_EQ(input.NextDue_ms(), std::numeric_limits<double>::infinity());
}

TEST(PageInput, KeepsWhatFellDueAfterTheGivenTimeForLater) {
  PageInput input;
  input.Push(Move(1, 1), 10);
  input.Push(Move(2, 2), 30);
  EXPECT_EQ(TakeAll(input, 40, 5), Texts{});  // a tick due at 5 comes first
  EXPECT_EQ(TakeAll(input, 40, 20), Texts{"move 1 1"});
  EXPECT_EQ(TakeAll(input, 40), Texts{"move 2 2"});
}

TEST(PageInput, AWaivedGapLetsTheFirstEventGoAsSoonAsItCame) {
  PageInput input;
  input.Push(Move(1, 1), 0);
  input.Push(Move(2, 2), 0, 70);
  input.Push(Move(3, 3), 0, 40);
  EXPECT_EQ(TakeAll(input, 1), Texts{"move 1 1"});
  input.WaiveGap();
  EXPECT_EQ(TakeAll(input, 2), Texts{"move 2 2"});  // only the first waiting one
  input.Clear();
  EXPECT_TRUE(input.Empty());
}

// Everything the queue hands over when the program takes each event as soon as it is due,
// from time 0: "at 70: left down touch".
Texts TakeAsDue(PageInput& input) {
  Texts taken;
  PageEvent event;
  for (double now_ms = 0; !input.Empty(); now_ms = std::max(now_ms, input.NextDue_ms())) {
    while (input.Take(now_ms, now_ms, event)) {
      taken.push_back("at " + std::to_string(static_cast<int>(now_ms)) + ": " + Describe(event));
    }
  }
  return taken;
}

struct PointerCase {
  const char* what;
  std::vector<DomPointer> events;  // all at time 0
  Texts handed;
};

class Pointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, BecomesTheProgramsMovesAndButtons) {
  PointerTranslator translator;
  PageInput input;
  for (const DomPointer& e : GetParam().events) translator.Translate(e, 0, input);
  EXPECT_EQ(TakeAsDue(input), GetParam().handed) << GetParam().what;
}

using K = DomPointer::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, Pointer,
    ::testing::Values(
        PointerCase{"a mouse's buttons by the DOM's mask, as they change",
                    {{K::Down, 5, 6, 1, false},
                     {K::Move, 7, 8, 3, false},
                     {K::Up, 9, 9, 4, false},
                     {K::Cancel, 0, 0, 0, false}},
                    {"at 0: move 5 6", "at 0: left down", "at 0: move 7 8", "at 0: right down",
                     "at 0: move 9 9", "at 0: left up", "at 0: right up", "at 0: middle down",
                     "at 0: middle up"}},
        PointerCase{"a tap: the pointer, the press once a tick has passed, the release, the "
                    "pointer to the corner",
                    {{K::Down, 49, 34, 1, true}, {K::Up, 49, 34, 0, true}},
                    {"at 0: move 49 34 touch", "at 70: left down touch", "at 110: left up touch",
                     "at 170: move 639 479 touch"}},
        PointerCase{"a finger that moves drags the pointer; a second finger and a lift "
                    "without a finger change nothing",
                    {{K::Up, 1, 1, 0, true},
                     {K::Down, 10, 10, 1, true},
                     {K::Down, 90, 90, 1, true},
                     {K::Move, 20, 30, 1, true},
                     {K::Cancel, 20, 30, 0, true},
                     {K::Move, 50, 50, 0, true}},
                    {"at 0: move 10 10 touch", "at 70: left down touch", "at 70: move 20 30 touch",
                     "at 110: left up touch", "at 170: move 639 479 touch"}}));

}  // namespace
