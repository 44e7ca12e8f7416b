// A cache for the X library's compose table. SDL's video start opens an input method, and the
// X library then parses the compose table of the player's locale (thousands of lines under a
// UTF-8 locale): most of the start for a user. The library can keep the parsed table in a cache
// folder and map it at the next start, but only where the user asked for one (XCOMPOSECACHE,
// or a folder ~/.compose-cache made by hand), and never for root. The game asks for one of its
// own in the user's cache folder when the user has none; the table is the same, checked by the
// library against the compose file it came from.
#pragma once

#include <string>

struct ComposeCacheSetting {
  const char* xcomposecache = nullptr;  // the environment's XCOMPOSECACHE
  const char* xdgCacheHome = nullptr;   // XDG_CACHE_HOME
  const char* home = nullptr;           // HOME
  bool homeCacheExists = false;         // ~/.compose-cache is a folder
  bool root = false;                    // the effective user is root
};

// The folder the game's cache goes in, or "" when the library's own choice stands.
std::string ComposeCacheFolder(const ComposeCacheSetting& setting);

// Makes the folder the setting calls for (each missing part with mode 0700) and sets
// XCOMPOSECACHE to it; false when it calls for none or the folder cannot be made.
bool ApplyComposeCache(const ComposeCacheSetting& setting);

// The setting of this process's environment and user, applied. Called before any thread starts.
void UseComposeCache();
