// Built with the Wayland client library where it is installed (QUADRIVO_WAYLAND_CLIENT); without
// it a compositor's end is taken as the window's close.
#include "hosts/sdl/wayland_connection.h"

#include <SDL_syswm.h>
#ifdef QUADRIVO_WAYLAND_CLIENT
#include <wayland-client.h>
#endif

bool WaylandConnectionLost([[maybe_unused]] SDL_Window* window) {
#if defined(QUADRIVO_WAYLAND_CLIENT) && defined(SDL_VIDEO_DRIVER_WAYLAND)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  return wl_display_get_error(info.info.wl.display) != 0;
#else
  return false;
#endif
}
