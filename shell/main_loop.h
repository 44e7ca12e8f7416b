// The main loop: keys, clicks and toolbar commands turned into game actions.
#pragma once

void RunMainLoop();
// The loop's variables back to their values at program start.
void ResetMainLoopVariables();
