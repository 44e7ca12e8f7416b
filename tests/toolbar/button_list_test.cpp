// The button list: its links, count and heap blocks after every insert and remove.
#include "toolbar/button_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/pc/dos.h"
#include "platform/pc/heap.h"
#include "platform/pc/machine.h"

namespace {

void NoAction() {}

class ButtonListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine(host, MachineOptions{});
    baseBlocks = BlocksInUse();
    list.Init();
  }
  void TearDown() override { list.Clear(); }

  // Every invariant of the list, and the captions read from head to tail.
  std::vector<std::string> CheckedCaptions() {
    std::vector<std::string> captions;
    EXPECT_EQ(list.head == nullptr, list.count == 0);
    EXPECT_EQ(list.tail == nullptr, list.count == 0);
    EXPECT_EQ(list.IsEmpty(), list.count == 0);
    if (list.head != nullptr) { EXPECT_EQ(list.head->previous, nullptr); }
    if (list.tail != nullptr) { EXPECT_EQ(list.tail->next, nullptr); }
    const ToolButton* last = nullptr;
    for (const ToolButton* b = list.head; b != nullptr && captions.size() <= list.count;
         b = b->next) {
      EXPECT_EQ(b->previous, last);
      EXPECT_EQ(list.NodeAt(static_cast<uint16_t>(captions.size() + 1)), b);
      captions.push_back(b->caption.Str());
      last = b;
    }
    EXPECT_EQ(last, list.tail);
    EXPECT_EQ(captions.size(), list.count);
    EXPECT_EQ(list.NodeAt(0), list.head);
    EXPECT_EQ(list.NodeAt(list.count + 1), nullptr);
    EXPECT_EQ(BlocksInUse(), baseBlocks + list.count);
    return captions;
  }

  HeadlessHost host;
  std::size_t baseBlocks = 0;
  ToolBar list;
};

struct ListStep {
  char operation;  // 'I' insert, 'R' remove
  uint16_t position;
  const char* caption;  // inserted, or the caption Remove gives back
  std::vector<std::string> after;
};

TEST_F(ButtonListTest, InsertsAndRemovesKeepEveryInvariant) {
  const ListStep steps[] = {
      {'R', 1, "", {}},                     // remove from an empty list
      {'I', 2, "x", {}},                    // count + 2 into an empty list
      {'I', 1, "b", {"b"}},                 // first button: head and tail
      {'I', 2, "d", {"b", "d"}},            // append moves tail
      {'I', 1, "a", {"a", "b", "d"}},       // prepend moves head
      {'I', 3, "c", {"a", "b", "c", "d"}},  // between positions 2 and 3
      {'I', 6, "x", {"a", "b", "c", "d"}},  // count + 2
      {'I', 0, "x", {"a", "b", "c", "d"}},  // position 0
      {'R', 0, "", {"a", "b", "c", "d"}},
      {'R', 5, "", {"a", "b", "c", "d"}},  // count + 1
      {'R', 4, "d", {"a", "b", "c"}},      // the one before becomes tail
      {'R', 2, "b", {"a", "c"}},
      {'I', 3, "e", {"a", "c", "e"}},
      {'R', 1, "a", {"c", "e"}},  // head moves on
      {'R', 2, "e", {"c"}},
      {'R', 1, "c", {}},  // the last one: head and tail none
  };
  for (const ListStep& step : steps) {
    SCOPED_TRACE(std::string(1, step.operation) + std::to_string(step.position));
    if (step.operation == 'I') {
      list.Insert(step.caption, 1, 2, NoAction, step.position);
    } else {
      EXPECT_EQ(list.Remove(step.position).Str(), step.caption);
    }
    EXPECT_EQ(CheckedCaptions(), step.after);
  }
}

TEST_F(ButtonListTest, InsertKeepsFieldsAndCutsTheCaptionTo40) {
  std::string caption45(45, 'k');
  caption45[39] = 'L';
  list.Insert(caption45, 84, 24, NoAction, 1);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.head->caption.Str(), caption45.substr(0, 40));
  EXPECT_EQ(list.head->x, 84);
  EXPECT_EQ(list.head->y, 24);
  EXPECT_EQ(list.head->action, &NoAction);
}

TEST_F(ButtonListTest, ClearAndDestructionGiveEveryBlockBack) {
  for (uint16_t i = 1; i <= 5; ++i) list.Insert("b", i, 0, NoAction, i);
  list.Clear();
  EXPECT_EQ(CheckedCaptions(), std::vector<std::string>{});
  {
    ToolBar local;
    for (uint16_t i = 1; i <= 3; ++i) local.Insert("b", i, 0, NoAction, 1);
    EXPECT_EQ(BlocksInUse(), baseBlocks + 3);
  }
  EXPECT_EQ(BlocksInUse(), baseBlocks);
}

// Below 8 free bytes nothing is inserted; at 8 the list tries, and the heap that cannot
// serve a whole button ends the program with its overflow error.
TEST(ButtonListMemory, LowMemoryBoundary) {
  HeadlessHost host;
  MachineOptions options;
  options.heapCapacity = 7;
  ResetMachine(host, options);
  static ToolBar list;
  list.Init();
  EXPECT_TRUE(list.LowMemory());
  list.Insert("b", 0, 0, NoAction, 1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(BlocksInUse(), 0u);

  options.heapCapacity = 8;
  ResetMachine(host, options);
  EXPECT_FALSE(list.LowMemory());
  int code = RunProgram([] { list.Insert("b", 0, 0, NoAction, 1); });
  EXPECT_EQ(code, 203);
  EXPECT_EQ(list.count, 0);
}

// The program's toolbar keeps its buttons to the end; when the process exits after the heap
// has been reset, its destruction must not give unknown blocks back.
TEST(ProgramToolbarDeathTest, ExitAfterHeapResetIsClean) {
  EXPECT_EXIT(
      {
        HeadlessHost host;
        ResetMachine(host, MachineOptions{});
        toolBar.Init();
        toolBar.Insert(" Nuevo ", 15, 24, NoAction, 1);
        toolBar.Insert(" Salir ", 84, 24, NoAction, 2);
        ResetHeap();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
