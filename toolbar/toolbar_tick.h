// Tips and pressed buttons, drawn from the timer tick while the pointer is over the toolbar.
#pragma once

#include <cstdint>

#include "platform/timer.h"

extern InterruptHandler savedTickVector;
extern bool pressSeen;
extern uint16_t keyPointerX;
extern uint16_t keyPointerY;

void ToolbarStart();
// The toolbar's variables back to their values at program start. The button list's nodes
// belonged to the heap of an earlier run, which the machine's reset has forgotten: the list
// is emptied without giving them back.
void ResetToolbarVariables();
void WatchToolbar(bool on);
void ToolbarTick();
