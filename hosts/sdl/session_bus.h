// The desktop's session bus left as it is. SDL connects to the session bus as it starts (for
// the input methods and the screen saver); where none runs, the bus library starts one on the
// X display (dbus-launch and a dbus-daemon) that outlives the game by as long as the X server
// runs. Nothing the game does needs a bus that was not already there, so where none runs the
// game names an address that the bus library refuses at once, and none is started.
#pragma once

#include <string>

struct SessionBusSetting {
  const char* address = nullptr;  // the environment's DBUS_SESSION_BUS_ADDRESS
  bool userBusExists = false;     // $XDG_RUNTIME_DIR/bus is a socket: the user's bus runs
};

// The address the game sets, or "" when the environment's own choice stands.
std::string SessionBusAddress(const SessionBusSetting& setting);

// The setting of this process's environment, applied. Called before any thread starts.
void AvoidSessionBusLaunch();
