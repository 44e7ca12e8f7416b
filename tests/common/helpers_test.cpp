// The helpers' texts of numbers.
#include "common/helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(IntToTextTest, WritesTheDecimalDigitsWithASignWhenNegative) {
  // INT32_MIN has its own row because its magnitude, 2147483648, does not fit in int32_t: plain
  // negation before taking the digits would overflow. 10 and -10 check that a final zero is kept.
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {10, "10"},
               {-3, "-3"},
               {-10, "-10"},
               {1234, "1234"},
               {INT32_MAX, "2147483647"},
               {INT32_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(std::string(IntToText(c.value).View()), c.text) << c.value;
}
