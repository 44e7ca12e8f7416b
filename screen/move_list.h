// The list of moves in the status panel.
#pragma once

#include <string_view>

#include "common/short_string.h"

void AddMoveToList();

// How a move text of lastMove is listed: its first seven characters, "x" for the dash of a
// capture, without blanks ("Pe2- e4 " gives "Pe2-e4", "Pd4-Ce5 " gives "Pd4xCe5").
String ListedMoveText(std::string_view moveText);
