// The tool run as a child process with a time limit, in a folder of copied data files.
#include "tests/bad_inputs/bad_input_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/child_output.h"
#include "tests/support/script_run.h"

namespace {

constexpr uid_t kNobody = 65534;
constexpr auto kTimeLimit = std::chrono::seconds(90);

// The child's side: no privileges beyond those of the user nobody.
bool DropPrivileges() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// The tool as the user nobody can run it. The checkout may sit under a folder closed to
// other users (a home folder of mode 0700), so the runs as nobody take a copy of the tool in
// a folder of its own that every user may enter, made once and removed at the end.
class ReachableTool {
 public:
  ReachableTool() {
    char name[] = "/tmp/quadrivo-tool-XXXXXX";
    if (!mkdtemp(name)) return;
    folder_ = name;
    std::error_code failed;
    fs::permissions(folder_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    failed);
    const fs::path copy = folder_ / fs::path(Setup().tool).filename();
    if (!failed && fs::copy_file(Setup().tool, copy, failed)) path_ = copy.string();
  }
  ~ReachableTool() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  const std::string& Path() const { return path_; }  // empty when no copy could be made

 private:
  fs::path folder_;
  std::string path_;
};

const std::string& ToolFor(bool unprivileged) {
  if (!unprivileged || geteuid() != 0) return Setup().tool;
  static const ReachableTool reachable;
  return reachable.Path();
}

// Waits for the child, killing it when the time runs out.
int WaitFor(pid_t pid, bool& timedOut) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (std::chrono::steady_clock::now() > deadline) {
      timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

BadInputSetup& Setup() {
  static BadInputSetup setup;
  return setup;
}

const std::vector<std::string> kDataFiles{
    "quadrivo.pie", "quadrivo.ico", "win.ico",     "arrow1.ico", "arrow2.ico", "jaque.ico",
    "jMate.ico",    "quadrivo.bar", "credits.log", "EGAVGA.BGI", "LITT.CHR"};

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes RandomBytes(std::size_t size, uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(engine());
  return bytes;
}

DataFolder::DataFolder() : TempFolder("data") {
  // Open to the user nobody too: the runs that need unreadable files run as nobody and write
  // their screenshots here.
  OpenToAll();
  for (const std::string& file : kDataFiles)
    fs::copy_file(fs::path(Setup().dataDir) / file, Path() / file);
}

std::string ToolOutcome::Trouble() const {
  if (timedOut) return "the run did not end within its time limit";
  if (signal != 0) return "the run was ended by signal " + std::to_string(signal) + "\n" + err;
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (err.find(report) != std::string::npos) return "a sanitizer reported:\n" + err;
  return {};
}

bool ToolOutcome::EndedNormally() const {
  static const std::regex closing("\n[^\n]+\n\n[^\n]+\n$");
  return exitCode == 0 && std::regex_search(out, closing);
}

ToolOutcome RunTool(const fs::path& folder, const std::string& script, bool unprivileged) {
  std::ofstream(folder / "script.txt", std::ios::binary) << script;
  ToolOutcome outcome = RunToolOn(folder, "script.txt", unprivileged);
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("shot ", 0) != 0) continue;
    const std::string name = line.substr(5);
    if (fs::exists(folder / name)) outcome.shots[name] = ReadPng((folder / name).string());
  }
  return outcome;
}

ToolOutcome RunToolOn(const fs::path& folder, const std::string& scriptName, bool unprivileged) {
  ToolOutcome outcome;
  const std::string& tool = ToolFor(unprivileged);  // chosen before the child drops privileges
  const int outFd = TemporaryOutputFile(), errFd = TemporaryOutputFile();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0 || (unprivileged && !DropPrivileges())) _exit(126);
    const int nullFd = open("/dev/null", O_RDONLY);
    dup2(nullFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    execl(tool.c_str(), tool.c_str(), scriptName.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const int status = WaitFor(pid, outcome.timedOut);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status) && !outcome.timedOut) outcome.signal = WTERMSIG(status);
  outcome.out = ReadOutputFile(outFd);
  outcome.err = ReadOutputFile(errFd);
  return outcome;
}

bool UnreadableFilesCanBeMade() {
  // Tries what such a run does: as the user the runs take, the file is refused and the tool
  // runs (its --help, exit code 0).
  static const bool possible = [] {
    DataFolder folder;
    const fs::path file = folder / "quadrivo.pie";
    MakeUnreadable(file);
    const std::string& tool = ToolFor(true);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      if (!DropPrivileges()) _exit(2);
      if (open(file.c_str(), O_RDONLY) >= 0) _exit(3);
      const int nullFd = open("/dev/null", O_RDWR);
      dup2(nullFd, 1);
      dup2(nullFd, 2);
      execl(tool.c_str(), tool.c_str(), "--help", static_cast<char*>(nullptr));
      _exit(4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return possible;
}

void MakeUnreadable(const fs::path& file) { fs::permissions(file, fs::perms::none); }

std::string CompareShots(const ToolOutcome& a, const ToolOutcome& b) {
  if (a.shots.size() != b.shots.size()) return "the runs took different numbers of screenshots";
  for (const auto& [name, shot] : a.shots) {
    const auto other = b.shots.find(name);
    if (other == b.shots.end()) return "no screenshot " + name + " in the other run";
    if (shot.rgb.size() != other->second.rgb.size()) return name + " is unreadable";
    for (std::size_t i = 0; i < shot.rgb.size(); ++i) {
      if (shot.rgb[i] != other->second.rgb[i]) {
        std::ostringstream out;
        out << name << " differs first at (" << i % 640 << ", " << i / 640 << "): " << std::hex
            << shot.rgb[i] << " against " << other->second.rgb[i];
        return out.str();
      }
    }
  }
  return {};
}
