// The timer tick on interrupt vector 1Ch and busy waits, as the program uses them.
#pragma once

#include <cstdint>

using InterruptHandler = void (*)();

InterruptHandler GetInterruptVector(uint8_t vector);
void SetInterruptVector(uint8_t vector, InterruptHandler handler);

// Waits busily for the given time, delivering the ticks that fall due meanwhile.
void WaitMilliseconds(uint32_t delay_ms);
