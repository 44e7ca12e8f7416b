// The X library's handlers set by name: its functions take and return plain pointers, so no
// header of it is needed. Where SDL has not loaded the library (another window system), nothing
// is set.
#include <dlfcn.h>

#include "hosts/sdl/display_loss.h"

namespace {

using IOErrorHandler = int (*)(void* display);
using ErrorHandler = int (*)(void* display, void* error);

int (*connectionNumber)(void* display) = nullptr;

int DisplayLost(void*) { EndForDisplayLoss(); }

int RequestRefused(void* display, void*) {
  EndForRefusedRequest(connectionNumber ? connectionNumber(display) : -1, nullptr);
}

template <typename Function>
Function Find(void* library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

void EndOnLoadedX11DisplayLoss() {
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return;
  const auto setIOErrorHandler =
      Find<IOErrorHandler (*)(IOErrorHandler)>(library, "XSetIOErrorHandler");
  const auto setErrorHandler = Find<ErrorHandler (*)(ErrorHandler)>(library, "XSetErrorHandler");
  connectionNumber = Find<int (*)(void*)>(library, "XConnectionNumber");
  if (setIOErrorHandler) setIOErrorHandler(DisplayLost);
  if (setErrorHandler) setErrorHandler(RequestRefused);
  // The library stays loaded: SDL holds it too.
  dlclose(library);
}
