// The status bar at the bottom of the main window.
#pragma once

#include <string_view>

#include "common/short_string.h"

extern String statusLineText;  // the text now on the status line

void SetStatusText(std::string_view text);
// The screen's variable (the status line's text) back to empty, as at program start.
void ResetScreenVariables();
