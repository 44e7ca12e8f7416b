// The tip: a button's caption in a yellow box beside the pointer resting on it.
#pragma once

#include "toolbar/button_list.h"

void ShowTip(ToolButton& b);
