// The toolbar's button list: heap nodes linked both ways, positions counted from 1 at head.
#include "toolbar/button_list.h"

#include <cstdlib>
#include <new>

#include "platform/heap.h"

ToolBar toolBar;

namespace {

// The program's toolbar is never destroyed by the program: its buttons live until the end.
// When the process exits, the heap they came from may already have been reset (or be going
// away with the process), so the C++ run-time's destruction of toolBar must not give them
// back. This hook runs before that destructor (it is registered after toolBar is constructed)
// and tells Done to leave the program's buttons where they are.
bool processExiting = false;
void NoteProcessExit() { processExiting = true; }
[[maybe_unused]] const int exitHookRegistered = std::atexit(NoteProcessExit);

ToolButton* NewButton(std::string_view caption, uint16_t x, uint16_t y, void (*action)()) {
  void* block = TakeBlock(sizeof(ToolButton));
  return new (block) ToolButton{ShortString<40>(caption), x, y, action, nullptr, nullptr};
}

void ReleaseButton(ToolButton* button) {
  button->~ToolButton();
  ReturnBlock(button, sizeof(ToolButton));
}

}  // namespace

void ToolBar::Done() {
  if (this == &toolBar && processExiting) return;
  Clear();
}

void ToolBar::Init() {
  head = nullptr;
  tail = nullptr;
  count = 0;
}

bool ToolBar::IsEmpty() const { return head == nullptr; }

bool ToolBar::LowMemory() const { return LargestFreeBlock() / 2 < 4; }

ToolButton* ToolBar::NodeAt(uint16_t position) const {
  ToolButton* p = head;
  uint16_t counter = 1;
  while (counter < position && p != nullptr) {
    p = p->next;
    ++counter;
  }
  return p;
}

void ToolBar::Insert(std::string_view caption, uint16_t x, uint16_t y, void (*action)(),
                     uint16_t position) {
  ShortString<40> cut(caption);
  if (LowMemory()) return;
  // Position 0 names no place in the list; it is refused like any other out-of-range one.
  if (position == 0 || position > count + 1) return;
  ToolButton* button = NewButton(cut, x, y, action);
  if (position == 1) {
    button->previous = nullptr;
    button->next = head;
    if (head != nullptr) {
      head->previous = button;
    } else {
      tail = button;
    }
    head = button;
  } else {
    ToolButton* p = NodeAt(position - 1);
    button->previous = p;
    button->next = p->next;
    p->next = button;
    if (button->next == nullptr) {
      tail = button;
    } else {
      button->next->previous = button;
    }
  }
  ++count;
}

ShortString<40> ToolBar::Remove(uint16_t position) {
  if (IsEmpty() || position == 0 || position > count) return {};
  ToolButton* p;
  if (position == 1) {
    p = head;
    head = p->next;
    if (head != nullptr) {
      head->previous = nullptr;
    } else {
      tail = nullptr;
    }
  } else {
    ToolButton* q = NodeAt(position - 1);
    p = q->next;
    q->next = p->next;
    if (p->next == nullptr) {
      tail = q;
    } else {
      p->next->previous = q;
    }
  }
  ShortString<40> caption = p->caption;
  ReleaseButton(p);
  --count;
  return caption;
}

void ToolBar::Clear() {
  while (!IsEmpty()) Remove(1);
}
