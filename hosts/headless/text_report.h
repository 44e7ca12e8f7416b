// The screen's standing texts as the headless tool prints them for a script's `texts` line.
#pragma once

#include <ostream>
#include <vector>

#include "platform/pc/screen_texts.h"

// A heading "texts at T ms", then one line a text in reading order: the box of its pixels
// (left top right bottom), its colour, its font ("default" or "small") and size, and the text.
void WriteTextReport(std::ostream& out, double now_ms, const std::vector<ScreenText>& texts);
