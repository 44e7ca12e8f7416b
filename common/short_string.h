// A text of at most N characters, as the game's records hold them.
// Characters are code page 437 bytes; assigning a longer text keeps its first N.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class ShortString {
 public:
  ShortString() = default;
  ShortString(const char* text) { Assign(std::string_view(text)); }
  ShortString(std::string_view text) { Assign(text); }
  ShortString(const std::string& text) { Assign(std::string_view(text)); }
  template <std::size_t M>
  ShortString(const ShortString<M>& other) {
    Assign(other.View());
  }

  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ShortString& operator=(const char* text) {
    Assign(std::string_view(text));
    return *this;
  }
  template <std::size_t M>
  ShortString& operator=(const ShortString<M>& other) {
    Assign(other.View());
    return *this;
  }

  // Appends as much of text as still fits.
  ShortString& operator+=(std::string_view text) {
    std::size_t room = N - length_;
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(chars_.data() + length_, text.data(), n);
    length_ += n;
    return *this;
  }
  ShortString& operator+=(char c) { return *this += std::string_view(&c, 1); }

  std::string_view View() const { return std::string_view(chars_.data(), length_); }
  operator std::string_view() const { return View(); }
  std::string Str() const { return std::string(View()); }

  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  static constexpr std::size_t Capacity() { return N; }

  // Positions count from 0 here; the game's texts speak of positions from 1.
  char operator[](std::size_t i) const { return i < length_ ? chars_[i] : '\0'; }
  void Set(std::size_t i, char c) {
    if (i < length_) chars_[i] = c;
  }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }

 private:
  void Assign(std::string_view text) {
    length_ = text.size() < N ? text.size() : N;
    std::memcpy(chars_.data(), text.data(), length_);
  }

  std::array<char, N> chars_{};
  std::size_t length_ = 0;
};

// The general text of the game's routines: at most 255 characters.
using String = ShortString<255>;

// Joins texts into a String (cut at 255 characters).
inline String Concat(std::initializer_list<std::string_view> parts) {
  String s;
  for (std::string_view p : parts) s += p;
  return s;
}
