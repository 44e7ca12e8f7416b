// The message box of the status panel: whose turn it is, a refused move, check, checkmate.
#pragma once

void ShowTurnMessage();
void ShowRefusedMessage();
void ShowCheckMessage();
void ShowMateMessage();
