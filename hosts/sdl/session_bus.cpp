// The session bus address chosen and named in the environment.
#include "hosts/sdl/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>

std::string SessionBusAddress(const SessionBusSetting& setting) {
  if ((setting.address && *setting.address) || setting.userBusExists) return "";
  // An address of a kind the bus library does not know: the connection fails without a try,
  // and SDL carries on without a bus as it does where the library is missing.
  return "disabled:";
}

void AvoidSessionBusLaunch() {
  SessionBusSetting setting;
  setting.address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  setting.userBusExists = runtime && *runtime &&
                          stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
                          S_ISSOCK(info.st_mode);
  const std::string address = SessionBusAddress(setting);
  if (!address.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}
