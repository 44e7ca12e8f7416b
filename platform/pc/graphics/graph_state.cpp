// The global state and its defaults.
#include "platform/pc/graphics/graph_state.h"

#include "platform/pc/screen_texts.h"
#include "platform/pc/vga.h"

GraphState graph;

// The result and the small font stay untouched, so StartGraph can load the font before calling
// this.
void SetGraphDefaults() {
  graph.colour = GetMaxColor();
  graph.line = LineSettingsType{};
  graph.fill = FillSettingsType{SolidFill, GetMaxColor()};
  graph.text = TextSettingsType{};
  graph.viewport = ViewPortType{0, 0, GetMaxX(), GetMaxY(), true};
}

void ResetGraph() {
  // Unlike the defaults alone, a fresh state also drops the loaded font and any pending result.
  graph = GraphState{};
  SetGraphDefaults();
  ForgetScreenTexts();
}

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }
int GetMaxColor() { return 15; }
