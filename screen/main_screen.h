// The main screen's fixed layout and the turn line of its status panel.
#pragma once

void DrawMainScreen();
void DrawTurnLine();
