// The two choices of a move: picking up a piece and choosing its target.
#pragma once

void SelectPiece();
void ChooseTarget();
