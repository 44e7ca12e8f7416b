// The texts standing on the screen, kept from the graphics library's notes.
#include "platform/pc/screen_texts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "platform/pc/console.h"
#include "platform/pc/screen_size.h"
#include "platform/pc/utf8.h"
#include "platform/pc/vga.h"

namespace {

struct Box {
  int left, top, right, bottom;
};

struct Text {
  std::string cp437;
  Box box;
  int penLeft, penRight, baseline;
  uint8_t colour;
  int font, charSize;
};

// What a copied area held: its texts, placed from the area's top-left corner, and the
// buffer's bytes as they were then (by their hash), so that a buffer changed since or reused
// for something else brings nothing back.
struct Snapshot {
  const void* buffer;
  std::size_t bytes;
  uint64_t hash;
  int left, top;
  std::vector<Text> texts;
};
// Enough for every box open at once; the oldest goes first.
constexpr std::size_t kSnapshots = 16;

struct Model {
  std::vector<Text> texts;   // in the order written
  bool lastMayGrow = false;  // texts.back() is the last text written, nothing painted since
  std::deque<Snapshot> snapshots;
  uint64_t version = 0;
  uint64_t screenClears = 0;  // vga.screenClears when the texts were last looked at
};

Model model;

bool Overlap(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// A screen cleared by a mode set leaves no text.
void FollowScreenClears() {
  if (model.screenClears == vga.screenClears) return;
  model.screenClears = vga.screenClears;
  if (!model.texts.empty()) ++model.version;
  model.texts.clear();
  model.snapshots.clear();
  model.lastMayGrow = false;
}

template <typename Gone>
void RemoveTexts(Gone gone) {
  const auto end = std::remove_if(model.texts.begin(), model.texts.end(), gone);
  if (end == model.texts.end()) return;
  model.texts.erase(end, model.texts.end());
  model.lastMayGrow = false;
  ++model.version;
}

// The commonest colour of the pixels just around the box; -1 when the box has none around it.
int ColourAround(const Box& b) {
  std::array<int, 16> counts{};
  auto count = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight) ++counts[VgaPixel(x, y) & 15];
  };
  for (int x = b.left - 1; x <= b.right + 1; ++x) count(x, b.top - 1), count(x, b.bottom + 1);
  for (int y = b.top; y <= b.bottom; ++y) count(b.left - 1, y), count(b.right + 1, y);
  const auto most = std::max_element(counts.begin(), counts.end());
  return *most == 0 ? -1 : static_cast<int>(most - counts.begin());
}

// The text stands, in place of the texts of the same characters it overlaps.
void Stand(Text text) {
  RemoveTexts([&](const Text& t) { return t.cp437 == text.cp437 && Overlap(t.box, text.box); });
  model.texts.push_back(std::move(text));
  ++model.version;
}

bool Continues(const Text& last, const WrittenText& w) {
  return last.penRight == w.penLeft && last.baseline == w.baseline && last.colour == w.colour &&
         last.font == w.font && last.charSize == w.charSize;
}

// The characters as the screen shows them: codes 7 to 13 are glyphs there (on the text screen
// they are the terminal's controls, a line feed among them).
std::string ShownUtf8(std::string_view cp437) {
  static constexpr char32_t kControlGlyphs[] = {U'\u2022', U'\u25D8', U'\u25CB', U'\u25D9',
                                                U'\u2642', U'\u2640', U'\u266A'};
  std::string out;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 7 && code <= 13) AppendUtf8(out, kControlGlyphs[code - 7]);
    else out += Cp437ToUtf8(std::string_view(&c, 1));
  }
  return out;
}

// FNV-1a over eight bytes at a time (a list's scroll hashes 27 KB twice).
uint64_t Hash(const void* buffer, std::size_t bytes) {
  uint64_t h = 14695981039346656037ull;
  const auto* p = static_cast<const uint8_t*>(buffer);
  std::size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 1099511628211ull;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

void NoteTextWritten(const WrittenText& w) {
  FollowScreenClears();
  if (w.cp437.empty()) return;
  if (model.lastMayGrow && Continues(model.texts.back(), w)) {
    Text& last = model.texts.back();
    last.cp437 += w.cp437;
    last.penRight = w.penRight;
    if (w.inked) {
      last.box = Box{std::min(last.box.left, w.left), std::min(last.box.top, w.top),
                     std::max(last.box.right, w.right), std::max(last.box.bottom, w.bottom)};
    }
    ++model.version;
    return;
  }
  model.lastMayGrow = false;
  if (!w.inked) return;
  const Box box{w.left, w.top, w.right, w.bottom};
  if (ColourAround(box) == w.colour) {
    RemoveTexts([&](const Text& t) { return t.cp437 == w.cp437 && Overlap(t.box, box); });
    return;
  }
  Stand(Text{std::string(w.cp437), box, w.penLeft, w.penRight, w.baseline, w.colour, w.font,
             w.charSize});
  model.lastMayGrow = true;
}

void NoteAreaPainted(int left, int top, int right, int bottom) {
  FollowScreenClears();
  const Box area{left, top, right, bottom};
  RemoveTexts([&](const Text& t) { return Inside(t.box, area); });
  model.lastMayGrow = false;
}

void NoteImageTaken(const void* buffer, std::size_t bytes, int left, int top, int right,
                    int bottom) {
  FollowScreenClears();
  auto& snapshots = model.snapshots;
  snapshots.erase(std::remove_if(snapshots.begin(), snapshots.end(),
                                 [&](const Snapshot& s) { return s.buffer == buffer; }),
                  snapshots.end());
  const Box area{left, top, right, bottom};
  Snapshot shot{buffer, bytes, 0, left, top, {}};
  for (const Text& t : model.texts) {
    if (Inside(t.box, area)) shot.texts.push_back(t);
  }
  if (shot.texts.empty()) return;
  shot.hash = Hash(buffer, bytes);
  if (snapshots.size() == kSnapshots) snapshots.pop_front();
  snapshots.push_back(std::move(shot));
}

void NoteImagePut(const void* buffer, std::size_t bytes, bool copyMode, int x, int y, int left,
                  int top, int right, int bottom) {
  NoteAreaPainted(left, top, right, bottom);
  if (!copyMode) return;
  const auto shot =
      std::find_if(model.snapshots.begin(), model.snapshots.end(),
                   [&](const Snapshot& s) { return s.buffer == buffer && s.bytes == bytes; });
  if (shot == model.snapshots.end() || shot->hash != Hash(buffer, bytes)) return;
  const Box area{left, top, right, bottom};
  const int dx = x - shot->left, dy = y - shot->top;
  for (Text t : shot->texts) {
    t.box = Box{t.box.left + dx, t.box.top + dy, t.box.right + dx, t.box.bottom + dy};
    t.penLeft += dx, t.penRight += dx, t.baseline += dy;
    if (Inside(t.box, area)) Stand(std::move(t));
  }
  model.lastMayGrow = false;
}

void ForgetScreenTexts() {
  if (!model.texts.empty()) ++model.version;
  model.texts.clear();
  model.snapshots.clear();
  model.lastMayGrow = false;
  model.screenClears = vga.screenClears;
}

std::vector<ScreenText> StandingTexts() {
  FollowScreenClears();
  std::vector<ScreenText> out;
  out.reserve(model.texts.size());
  for (const Text& t : model.texts) {
    out.push_back(ScreenText{ShownUtf8(t.cp437), t.box.left, t.box.top, t.box.right, t.box.bottom,
                             t.baseline, t.colour, t.font, t.charSize});
  }
  std::stable_sort(out.begin(), out.end(), [](const ScreenText& a, const ScreenText& b) {
    return a.baseline != b.baseline ? a.baseline < b.baseline : a.left < b.left;
  });
  return out;
}

uint64_t ScreenTextsVersion() {
  FollowScreenClears();
  return model.version;
}
