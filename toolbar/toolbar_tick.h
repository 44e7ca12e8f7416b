// Tips and pressed buttons, drawn from the timer tick while the pointer is over the toolbar.
#pragma once

#include <cstdint>

#include "platform/timer.h"
#include "toolbar/button_list.h"

extern InterruptHandler savedTickVector;
extern bool pressSeen;
extern uint16_t keyPointerX;
extern uint16_t keyPointerY;

void ToolbarStart();
void WatchToolbar(bool on);
void ToolbarTick();
void ShowTip(ToolButton& b);
void PressButton(ToolButton& b);
void DrawButtonBevel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool pressed);
void DrawFramedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t fill, uint8_t border);
