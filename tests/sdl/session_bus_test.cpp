// The game names a session bus address only where no bus runs, so that none is started for it.
#include "hosts/sdl/session_bus.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionBus, RefusedOnlyWhereNoBusRuns) {
  struct Case {
    const char* what;
    SessionBusSetting setting;
    std::string address;
  };
  const Case cases[] = {
      {"no bus", {nullptr, false}, "disabled:"},
      {"an empty address is none", {"", false}, "disabled:"},
      {"the desktop's bus", {"unix:path=/run/user/1000/bus", false}, ""},
      {"the user's bus without an address", {nullptr, true}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SessionBusAddress(c.setting), c.address) << c.what;
}

}  // namespace
