// The graphics library's settings that the tick routine saves before it draws and puts back
// after, so that the drawing it interrupted goes on with its own settings.
#pragma once

#include "platform/graph.h"

struct GraphicsState {
  TextSettingsType text;
  LineSettingsType line;
  FillSettingsType fill;
  ViewPortType view;
  int colour;
};

void SaveGraphicsState(GraphicsState& s);
// In this order: the colour, the line, the fill, the text style and justification, the
// viewport.
void RestoreGraphicsState(const GraphicsState& s);
