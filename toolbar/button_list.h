// The toolbar's buttons: a doubly linked list of heap nodes owned by one ToolBar.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"

struct ToolButton {
  ShortString<40> caption;
  uint16_t x;
  uint16_t y;
  void (*action)();
  ToolButton* previous;
  ToolButton* next;
};

class ToolBar {
 public:
  virtual ~ToolBar() { Done(); }
  virtual void Done();  // Clear; the object itself is released by whoever allocated it

  void Init();
  bool IsEmpty() const;
  bool LowMemory() const;
  ToolButton* NodeAt(uint16_t position) const;
  void Insert(std::string_view caption, uint16_t x, uint16_t y, void (*action)(),
              uint16_t position);
  ShortString<40> Remove(uint16_t position);
  void Clear();

  ToolButton* head = nullptr;
  ToolButton* tail = nullptr;
  uint16_t count = 0;
};

extern ToolBar toolBar;  // the program's toolbar
