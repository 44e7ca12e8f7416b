// The display going away under the window (the X server, or the Wayland compositor, ends): the
// process ends at once with one line on standard error and exit code 1, never touching the
// dead connection again. Xlib's own handlers print the raw error and call exit(), whose
// clean-up would wait on that connection for ever.
#pragma once

// Writes the line and ends the process; runs no destructor and no atexit routine (SDL's among
// them) that would talk to the lost display.
[[noreturn]] void EndForDisplayLoss();

// A request the X server refused on the connection fd. A server that is going away (XWayland, as
// its Wayland compositor ends) refuses requests on the windows it has destroyed just before the
// connection drops: that is the display's loss, told by the server closing its end within half
// a second. Otherwise it is a fault of the program's, which ends it as Xlib's own handler does,
// but in one line ("quadrivo: the display refused a request" and what) and without the
// clean-up that would talk to the server from inside the X library.
[[noreturn]] void EndForRefusedRequest(int fd, const char* what);

// Installs Xlib's handlers of a lost connection and of refused requests; harmless when the
// window system is not X. The X11 path's, with Xlib's headers (x11_display_loss.cpp).
void EndOnX11DisplayLoss();
// The same without Xlib's headers, for the plain-SDL build: the X library SDL has loaded into
// the process is found by name (loaded_x11_display_loss.cpp).
void EndOnLoadedX11DisplayLoss();
