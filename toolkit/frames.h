// Grooves, bevels, sunken panels, button faces and windows drawn with lines and bars.
#pragma once

#include <cstdint>
#include <string_view>

void DrawEtchedRect(int x1, int y1, int x2, int y2);
void DrawBevel(int x1, int y1, int x2, int y2, uint8_t topLeftColour, uint8_t bottomRightColour);
void DrawSunkenPanel(int x1, int y1, int x2, int y2, uint8_t fillColour);
// style: 0 raised, 1 raised with focus, 2 pressed, other raised.
void DrawButtonFace(int16_t style, int x1, int y1, int x2, int y2, bool outlined,
                    std::string_view caption);
void DrawWindowFrame(int x1, int y1, int x2, int y2, bool withPanel, std::string_view title);
void DrawWindow(int x1, int y1, int x2, int y2, bool withStatusBar, bool withToolStrip,
                std::string_view title);
