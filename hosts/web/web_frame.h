// The screen as the player sees it, in the byte order of the canvas's image data.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/frame.h"
#include "platform/pc/vga.h"

constexpr int kFrameBytes = kScreenWidth * kScreenHeight * 4;
// The canvas's byte order as a 32-bit pixel.
constexpr PixelLayout kCanvasLayout{0, 8, 16, 0xFF000000u};

// Fills rgba (kFrameBytes, 4-byte aligned: red, green, blue, alpha for each pixel, row by row)
// from the VGA's colour indices through the colours they show now, with the mouse pointer
// composed over them when it is shown and withPointer (the page leaves it out while a finger
// plays). In the text mode the frame is black: the page shows the text screen over the canvas.
void ComposeFrame(uint8_t* rgba, bool withPointer = true);

// Brings rgba, which holds the frame as last composed, up to date where the frame changed
// since then (the whole of it the first time) and returns those rectangles.
std::vector<FrameRect> UpdateFrame(uint8_t* rgba, bool withPointer);
