// Start-up before the first screen, and the orderly way out to the text screen.
#pragma once

void StartUp();
void ShutDown();
