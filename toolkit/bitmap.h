// 16-colour bitmap pictures drawn pixel by pixel, and a one-byte file read.
#pragma once

#include <cstdint>
#include <string_view>

extern const uint8_t BitmapColourMap[16];

uint8_t ReadFileByte(std::string_view name, uint16_t offset);
void DrawBitmap(std::string_view name, int16_t x, int16_t y, uint8_t transparentColour);
