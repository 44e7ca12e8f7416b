// Palette, fade-out, text mode and the BIOS keyboard flags, through the video BIOS (int 10h).
#pragma once

#include <cstdint>

void SetVideoMode(uint8_t mode);
uint8_t ReadPaletteRegister(uint8_t paletteRegister);
void SetDacColour(uint8_t colour, uint8_t red, uint8_t green, uint8_t blue);
void SetDacBlock(const uint8_t* table, uint16_t first, uint16_t count);
void SetStartPalette();
void FadeOut(uint16_t steps, uint16_t delay_ms);
void SetKeyboardFlags(uint8_t flags);
void VideoStart();
