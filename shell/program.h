// The program body: the module starts, start-up, the main loop and shut-down.
#pragma once

void ProgramBody();  // the entry every host runs (RunProgram(ProgramBody))
