// The main screen's fixed layout and its status panel: turn line, move list, message box,
// status line.
#pragma once

#include <string_view>

#include "common/short_string.h"

extern String statusLineText;  // the text now on the status line

void DrawMainScreen();
void DrawTurnLine();
void AddMoveToList();
void SetStatusText(std::string_view text);
void ShowTurnMessage();
void ShowRefusedMessage();
void ShowCheckMessage();
void ShowMateMessage();
