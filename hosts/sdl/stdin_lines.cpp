/*
 * Splits arriving bytes at newlines into a queue that Take empties first, so lines completed
 * before the end or an overlong line still come out.
 */
#include "hosts/sdl/stdin_lines.h"

#include <algorithm>

void StdinLines::Append(std::string_view bytes) {
  while (!bytes.empty() && !overlong_) {
    const std::size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end);
    // current_ never exceeds kKeptBytes, so the subtraction cannot wrap: with 300 bytes kept, a
    // 50-byte part adds 20.
    current_.append(part.substr(0, std::min(part.size(), kKeptBytes - current_.size())));
    currentLength_ += part.size();
    if (currentLength_ > kLongestLine) {
      overlong_ = true;
      current_.clear();
      return;
    }
    if (end == std::string_view::npos) return;
    lines_.push_back(std::move(current_));
    current_.clear();
    currentLength_ = 0;
    bytes.remove_prefix(end + 1);
  }
}

void StdinLines::End() { ended_ = true; }

StdinLines::Next StdinLines::Take(std::string& utf8) {
  if (!lines_.empty()) {
    utf8 = std::move(lines_.front());
    lines_.pop_front();
    return Next::Line;
  }
  if (overlong_) return Next::Ended;
  if (!ended_) return Next::None;
  if (currentLength_ == 0) return Next::Ended;
  utf8 = std::move(current_);
  current_.clear();
  // With the length back at zero, the next call returns Ended.
  currentLength_ = 0;
  return Next::Line;
}
