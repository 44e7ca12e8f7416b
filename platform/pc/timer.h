// The timer as the machine sees it: the tick's period, its delivery at poll points, the
// clock, and the wait of a program that only polls.
#pragma once

#include <cstdint>

#include "platform/timer.h"

// The 8253 timer's 1193182 Hz input clock divided by 65536: one tick every 54.9254 ms.
constexpr double kTimerInputHz = 1193182.0;
constexpr double kTickPeriodMs = 65536.0 * 1000.0 / kTimerInputHz;

// Every call into the virtual PC calls this first: it ends the program when an end was
// requested from outside (bus.h); when a tick has fallen due and no handler is running, it
// runs the 1Ch handler. Ticks falling due while a handler runs are dropped.
void PollPoint();

// True while the 1Ch handler runs.
bool InTickHandler();

// The machine's clock in milliseconds since it started (the host's clock).
double NowMs();

// An input poll found nothing new: once the program has polled quietly long enough (bus.h),
// the host waits for input or for the next tick that has work to do.
void QuietPoll();

void ResetTimer();
