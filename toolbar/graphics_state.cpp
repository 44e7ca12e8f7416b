// Saving and restoring the graphics library's settings through its own inquiries.
#include "toolbar/graphics_state.h"

// Only reads the settings, so it must run before ShowTip or PressButton changes any of them.
void SaveGraphicsState(GraphicsState& s) {
  GetTextSettings(s.text);
  GetLineSettings(s.line);
  GetFillSettings(s.fill);
  GetViewSettings(s.view);
  s.colour = GetColor();
}

void RestoreGraphicsState(const GraphicsState& s) {
  SetColor(s.colour);
  SetLineStyle(s.line.lineStyle, s.line.pattern, s.line.thickness);
  SetFillStyle(s.fill.pattern, s.fill.colour);
  SetTextStyle(s.text.font, s.text.direction, s.text.charSize);
  SetTextJustify(s.text.horiz, s.text.vert);
  // VisitButtons sets the viewport to the whole screen; without this, the interrupted drawing
  // would go on with the wrong origin and clipping.
  SetViewPort(s.view.x1, s.view.y1, s.view.x2, s.view.y2, s.view.clip);
}
