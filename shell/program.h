// The program body: the module starts, start-up, the main loop and shut-down.
#pragma once

void ProgramBody();  // the entry every host runs (RunProgram(ProgramBody))
// The body's first step: every module's variables at their start values, then the modules'
// starts in their order.
void StartModules();
