// Small helpers shared by every part of the program.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/short_string.h"

// Starts a tone, waits, stops it.
void Beep(uint32_t frequency_hz, uint32_t duration_ms);
// A directory search with attribute mask 66h finds the name (files yes, directories no).
bool FileExists(std::string_view name);
// The text without its blanks (character 32), at most 255 characters.
String RemoveBlanks(std::string_view text);
// count copies of c, never more than 80 (0 or less gives the empty text).
ShortString<80> RepeatChar(int count, char c);
// The number in decimal with a minus sign when negative.
ShortString<11> IntToText(int32_t value);
