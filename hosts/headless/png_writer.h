// Screenshots as PNG files, 640 x 480: 8-bit RGB, or indexed by the screen's colours (4 bits
// a pixel for the 16 colours a screen can show), a third of the bytes.
#pragma once

#include <string>

#include "hosts/headless/headless_host.h"

// Writes the screenshot; false with a message in `error` when the file cannot be written.
bool WritePng(const std::string& path, const Screenshot& shot, std::string& error,
              bool indexed = false);
