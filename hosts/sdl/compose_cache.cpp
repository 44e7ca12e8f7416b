// The compose cache's folder chosen, made and named in the environment.
#include "hosts/sdl/compose_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool Set(const char* value) { return value && *value; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Each missing folder of the path, made private to the user.
bool MakeFolders(const std::string& path) {
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (at == std::string::npos) break;
  }
  return IsFolder(path);
}

}  // namespace

std::string ComposeCacheFolder(const ComposeCacheSetting& setting) {
  if (setting.root || Set(setting.xcomposecache) || setting.homeCacheExists) return "";
  // The cache folder of the XDG rules: XDG_CACHE_HOME when it is an absolute path, else
  // ~/.cache.
  std::string base;
  if (Set(setting.xdgCacheHome) && setting.xdgCacheHome[0] == '/') base = setting.xdgCacheHome;
  else if (Set(setting.home) && setting.home[0] == '/')
    base = std::string(setting.home) + "/.cache";
  else return "";
  return base + "/quadrivo/compose";
}

bool ApplyComposeCache(const ComposeCacheSetting& setting) {
  const std::string folder = ComposeCacheFolder(setting);
  return !folder.empty() && MakeFolders(folder) && setenv("XCOMPOSECACHE", folder.c_str(), 1) == 0;
}

void UseComposeCache() {
  ComposeCacheSetting setting;
  setting.xcomposecache = std::getenv("XCOMPOSECACHE");
  setting.xdgCacheHome = std::getenv("XDG_CACHE_HOME");
  setting.home = std::getenv("HOME");
  setting.homeCacheExists =
      Set(setting.home) && IsFolder(std::string(setting.home) + "/.compose-cache");
  setting.root = geteuid() == 0;
  ApplyComposeCache(setting);
}
