// A pressed button, followed while the mouse button is held; its action runs on the release.
#pragma once

#include "toolbar/button_list.h"

void PressButton(ToolButton& b);
