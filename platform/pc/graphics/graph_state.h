// The graphics library's one global state, shared by its source files (not by the program).
#pragma once

#include <cstdint>

#include "platform/pc/graph.h"
#include "platform/pc/graphics/stroke_font.h"

// grError: a setting the library does not know was asked for (the call changes nothing).
constexpr int kGrError = -11;

struct GraphState {
  int result = grOk;  // what GraphResult reports next
  int colour = 15;
  LineSettingsType line;
  FillSettingsType fill;
  TextSettingsType text;
  ViewPortType viewport;
  bool smallFontLoaded = false;         // LITT.CHR was found and valid at InitGraph
  int smallFontError = grFontNotFound;  // why it is not loaded
  StrokeFont smallFont;
};

extern GraphState graph;

// The settings InitGraph starts with (colour and fill at the largest colour, solid lines,
// default font at size 1 written from the left and top, the whole screen clipped).
void SetGraphDefaults();
