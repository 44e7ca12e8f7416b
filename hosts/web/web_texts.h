// The texts standing on the screen as the page reads them aloud.
#pragma once

#include <string>
#include <vector>

#include "platform/pc/screen_texts.h"

// One line a text, in reading order: "left top right bottom baseline colour text" (the box of
// its pixels and the line it stands on, in screen pixels), the text in UTF-8 last.
std::string EncodeScreenTexts(const std::vector<ScreenText>& texts);
