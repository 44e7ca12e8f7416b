// A fresh folder of its own under the system's temporary folder for a test's files: its name
// is unique (several builds may run their tests at once), and it goes, with everything in it,
// when the object goes.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class TempFolder {
 public:
  // Named quadrivo-LABEL-XXXXXX; only its owner may enter it until OpenToAll. The path is
  // empty when no folder can be made.
  explicit TempFolder(std::string_view label = "test") {
    std::string name =
        (std::filesystem::temp_directory_path() / ("quadrivo-" + std::string(label) + "-XXXXXX"))
            .string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Every user may read, write and enter it (for runs as the user nobody).
  void OpenToAll() const { std::filesystem::permissions(path_, std::filesystem::perms::all); }

 private:
  std::filesystem::path path_;
};
