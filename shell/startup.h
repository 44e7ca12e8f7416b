// Start-up before the first screen, and the orderly way out to the text screen.
#pragma once

// The graphics mode on (asking for the driver's directory while it is not found), the start
// palette set and the piece pictures loaded into their heap block.
void StartGraphicsAndPieces();
void StartUp();
void ShutDown();
