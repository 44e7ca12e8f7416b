// Runs of the real quadrivo-headless on a copy of the data files in a folder of its own, with
// one file damaged; what a run left: its exit code, its output, its screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

// The tool and the data files the runs use (set from the command line, see bad_inputs_main).
struct BadInputSetup {
  std::string tool;     // quadrivo-headless
  std::string dataDir;  // the folder of the data files
};
BadInputSetup& Setup();

// The data files, as the build makes them.
extern const std::vector<std::string> kDataFiles;

using Bytes = std::vector<uint8_t>;
Bytes ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const Bytes& bytes);
Bytes RandomBytes(std::size_t size, uint32_t seed);

// A fresh folder holding a copy of every data file, open to every user; removed with the object.
class DataFolder : public TempFolder {
 public:
  DataFolder();
};

struct ToolOutcome {
  int exitCode = -1;  // -1: killed by a signal, or the time ran out
  bool timedOut = false;
  int signal = 0;
  std::string out, err;
  std::map<std::string, Screenshot> shots;  // by file name

  // A sanitizer's report, a crash or a hang, described; empty when there was none.
  std::string Trouble() const;
  bool EndedNormally() const;  // exit 0 with the two closing lines on the text screen
};

// Runs the tool in `folder` (its current directory) on the script, reading back the
// screenshots the script names. `unprivileged`: as the user nobody, for runs where a file
// without read permission must stay unreadable even when the tests run as root.
ToolOutcome RunTool(const fs::path& folder, const std::string& script, bool unprivileged = false);
// Runs the tool in `folder` on the script file of that name, as it stands.
ToolOutcome RunToolOn(const fs::path& folder, const std::string& scriptName,
                      bool unprivileged = false);

// Whether a file without read permission can be made here and be refused to a run: false
// when the tests run as root and cannot take another user's identity.
bool UnreadableFilesCanBeMade();
// Takes the read permission away (and, for runs as nobody, leaves the folder writable).
void MakeUnreadable(const fs::path& file);

// The first pixel where two screenshots differ, described; empty when they are the same.
std::string CompareShots(const ToolOutcome& a, const ToolOutcome& b);
