// The timer tick on interrupt vector 1Ch, delivered at poll points, and busy waits.
#pragma once

#include <cstdint>

// The 8253 timer's 1193182 Hz input clock divided by 65536: one tick every 54.9254 ms.
constexpr double kTimerInputHz = 1193182.0;
constexpr double kTickPeriodMs = 65536.0 * 1000.0 / kTimerInputHz;

using InterruptHandler = void (*)();

InterruptHandler GetInterruptVector(uint8_t vector);
void SetInterruptVector(uint8_t vector, InterruptHandler handler);

// Every call into the virtual PC calls this first: when a tick has fallen due and no handler is
// running, it runs the 1Ch handler. Ticks falling due while a handler runs are dropped.
void PollPoint();

// True while the 1Ch handler runs.
bool InTickHandler();

// Waits busily for the given time, delivering the ticks that fall due meanwhile.
void WaitMilliseconds(uint32_t delay_ms);

// The machine's clock in milliseconds since it started (the host's clock).
double NowMs();

void ResetTimer();
