// Lines of standard input kept bounded: a long line keeps only what the line input can use,
// and input that never ends a line counts as ended instead of being read for ever.
#include "hosts/sdl/stdin_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StdinLines, LinesComeWithoutTheirLineEndsAndALastLineWithoutOne) {
  StdinLines lines;
  lines.Append("C:\\TP\\BGI\r\n\nla");
  lines.Append("st");
  std::string line;
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Line);
  EXPECT_EQ(line, "C:\\TP\\BGI\r");
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(lines.Take(line), StdinLines::Next::None);  // "last" may go on
  lines.End();
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Line);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Ended);
}

TEST(StdinLines, ALongLineKeepsItsStartAndTheNextLineComesWhole) {
  StdinLines lines;
  const std::string start(StdinLines::kKeptBytes, 'd');
  lines.Append(start);
  for (int i = 0; i < 10; ++i) lines.Append(std::string(300, 'x'));  // dropped as it arrives
  lines.Append("\nlib\n");
  std::string line;
  ASSERT_EQ(lines.Take(line), StdinLines::Next::Line);
  EXPECT_EQ(line, start);
  ASSERT_EQ(lines.Take(line), StdinLines::Next::Line);
  EXPECT_EQ(line, "lib");
}

TEST(StdinLines, InputThatNeverEndsALineCountsAsEnded) {
  StdinLines lines;
  std::string line;
  lines.Append("lib\n");
  for (std::size_t read = 0; read <= StdinLines::kLongestLine; read += 512)
    lines.Append(std::string(512, '\0'));
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Line);  // what came before it still counts
  EXPECT_EQ(line, "lib");
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Ended);
  lines.Append("more\n");
  EXPECT_EQ(lines.Take(line), StdinLines::Next::Ended);
}

}  // namespace
