// Screenshots as PNG files (8-bit RGB, 640 x 480).
#pragma once

#include <string>

#include "hosts/headless/headless_host.h"

// Writes the screenshot; false with a message in `error` when the file cannot be written.
bool WritePng(const std::string& path, const Screenshot& shot, std::string& error);
