// Positions on the canvas as the page shows it, back in screen pixels.
#pragma once

// A position along one side of the canvas, in CSS pixels from its left (or top) edge, where
// the canvas is shown shownSize_css long, as a pixel 0..screenSize - 1 of the screen: the
// pixel under it, clamped to the screen when the position lies beyond an edge.
int CanvasToScreen(double position_css, double shownSize_css, int screenSize);
