// Check and checkmate of the side to move.
#pragma once

void TestCheck();
void TestCheckmate();
