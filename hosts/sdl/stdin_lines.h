// Lines of standard input gathered as its bytes arrive, holding no more of a line than the
// line input keeps (80 characters): the rest of a long line is dropped as it arrives. A line
// that runs on past what any terminal passes (4096 bytes) is no typed line, and input that
// never ends a line (a device of zeros, say) must not keep the game reading: the input
// counts as ended there.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class StdinLines {
 public:
  // 80 characters of up to four bytes each, and the terminal's longest line.
  static constexpr std::size_t kKeptBytes = 80 * 4;
  static constexpr std::size_t kLongestLine = 4096;

  void Append(std::string_view bytes);
  void End();  // standard input has ended

  enum class Next { None, Line, Ended };
  // The next line without its line end, or Ended once none can come; None: wait for more.
  // A last line without a line end is a line.
  Next Take(std::string& utf8);

 private:
  std::deque<std::string> lines_;  // complete lines not taken yet
  std::string current_;            // the kept part of the line still arriving
  std::size_t currentLength_ = 0;  // that line's whole length so far
  bool ended_ = false;
  bool overlong_ = false;
};
