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

// How a move text of lastMove is listed: its first seven characters, "x" for the dash of a
// capture, without blanks ("Pe2- e4 " gives "Pe2-e4", "Pd4-Ce5 " gives "Pd4xCe5").
String ListedMoveText(std::string_view moveText);
