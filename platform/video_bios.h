// The video BIOS (interrupt 10h), as the program calls it.
#pragma once

#include "platform/registers.h"

// Interrupt 10h: AH 00h set mode (modes 3 and 12h); AX 1007h read a palette register (BL in,
// BH out); 1010h set one DAC entry (BX, DH red, CH green, CL blue); 1012h set a block of DAC
// entries from ES:DX (BX first, CX count); 1017h read a block into ES:DX.
void VideoInterrupt(Registers& r);
