// The toolkit's global settings and its start.
#include "toolkit/settings.h"

#include "devices/mouse.h"

ShortString<30> windowIconName;
uint8_t titleBarColour = 0;
uint8_t panelColour = 0;
bool swapGreys = false;
// The scales are part of the program's data: 100 from load, not set by ToolkitStart.
int16_t imageScaleX = 100;
int16_t imageScaleY = 100;
volatile uint8_t pendingCommand = 0;
int16_t maxY = 0;

void ResetToolkitVariables() {
  windowIconName = "";
  titleBarColour = 0;
  panelColour = 0;
  swapGreys = false;
  imageScaleX = 100;  // typed constants of the program's data, not zeroed variables
  imageScaleY = 100;
  pendingCommand = 0;
  maxY = 0;
}

void ToolkitStart() {
  MouseReset();
  windowIconName = "win.ico";
  panelColour = 8;
  titleBarColour = 1;
  swapGreys = false;
  pendingCommand = 0;
}
