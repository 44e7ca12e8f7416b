// The toolkit's global settings, and its start.
#pragma once

#include <cstdint>

#include "common/short_string.h"

extern ShortString<30> windowIconName;
extern uint8_t titleBarColour;
extern uint8_t panelColour;
extern bool swapGreys;
extern int16_t imageScaleX;
extern int16_t imageScaleY;
extern volatile uint8_t pendingCommand;  // written by the toolbar's tick routine
extern int16_t maxY;

void ToolkitStart();
// The settings back to their values at program start.
void ResetToolkitVariables();
