// The graphics library as the machine sees it: its power-on state.
#pragma once

#include "platform/graph.h"

// Back to the state before InitGraph (tests, program start).
void ResetGraph();
