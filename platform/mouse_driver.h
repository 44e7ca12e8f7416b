// The mouse driver (interrupt 33h), as the program calls it.
#pragma once

#include "platform/registers.h"

// Interrupt 33h, functions 0, 1, 2, 3, 5, 7, 8 and 9 in AX.
void MouseInterrupt(Registers& r);
