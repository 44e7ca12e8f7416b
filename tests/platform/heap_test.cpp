/*
 * Checks the block heap's accounting against a capacity of 1000 bytes and the exit code that each
 * kind of misuse ends with. Bodies run under RunBody or RunProgram, which hand back that code, so
 * a refused request shows up as 203 or 204, and in the table test as a line in the fake host's
 * error text too. The block counts are global, so they can be read after the run has ended.
 */
#include "platform/pc/heap.h"

#include <gtest/gtest.h>

#include "tests/platform/fake_host.h"

namespace {

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineOptions options;
    options.heapCapacity = 1000;
    ResetMachine(host, options);
  }
  FakeHost host;
};

TEST_F(HeapTest, BlocksAreZeroFilledAndCountedAgainstTheCapacity) {
  int code = RunBody([] {
    auto* a = static_cast<uint8_t*>(TakeBlock(600));
    EXPECT_TRUE(std::all_of(a, a + 600, [](uint8_t b) { return b == 0; }));
    a[599] = 1;
    void* b = TakeBlock(400);  // exactly the rest
    EXPECT_EQ(LargestFreeBlock(), 0u);
    EXPECT_EQ(BlocksInUse(), 2u);
    ReturnBlock(a, 600);
    EXPECT_EQ(LargestFreeBlock(), 600u);
    void* empty = TakeBlock(0);  // a block of its own holding nothing
    EXPECT_NE(empty, nullptr);
    EXPECT_NE(empty, b);
    EXPECT_EQ(BytesInUse(), 400u);
    ReturnBlock(empty, 0);
    ReturnBlock(b, 400);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(BlocksInUse(), 0u);
  EXPECT_EQ(host.errors, "");
}

TEST_F(HeapTest, RunTimeErrors) {
  static uint8_t notFromTheHeap;
  const struct {
    const char* what;
    void (*body)();
    int code;
  } cases[] = {
      {"over capacity",
       [] {
         // 600 + 401 is 1001, one byte past the capacity.
         TakeBlock(600);
         TakeBlock(401);
       },
       203},
      {"huge request", [] { TakeBlock(SIZE_MAX); }, 203},
      {"wrong size", [] { ReturnBlock(TakeBlock(10), 11); }, 204},
      {"unknown pointer", [] { ReturnBlock(&notFromTheHeap, 1); }, 204},
      {"returned twice",
       [] {
         void* p = TakeBlock(8);
         ReturnBlock(p, 8);
         ReturnBlock(p, 8);
       },
       204},
  };
  for (const auto& c : cases) {
    // The first case never returns its 600-byte block, so each case starts from a fresh reset with
    // the full 1000 bytes.
    SetUp();
    EXPECT_EQ(RunProgram(c.body), c.code) << c.what;
    EXPECT_EQ(host.errors, "Runtime error " + std::to_string(c.code) + "\n") << c.what;
    host.errors.clear();
  }
}

}  // namespace
