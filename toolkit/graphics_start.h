// The graphics start with its driver-directory prompt on the text screen.
#pragma once

#include <cstdint>
#include <string_view>

// Returns only with the graphics mode on; ends the program (exit code 1) on other errors.
void StartGraphics(int16_t driver, int16_t mode, std::string_view path);
