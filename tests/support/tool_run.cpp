// Runs the real quadrivo-headless executable as a child process.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/child_output.h"
#include "tests/support/script_run.h"

ToolRun RunHeadlessTool(const std::vector<std::string>& args, const std::string& workingDirectory,
                        ToolLimits limits) {
  ToolRun run;
  const std::string tool = DistDirectory() + "/quadrivo-headless";
  // The pointers borrow from tool and args, which outlive the call to execv. The list is complete
  // before the fork and ends with the null that execv requires.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int outFd = TemporaryOutputFile(), errFd = TemporaryOutputFile();
  if (outFd < 0 || errFd < 0) return run;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Leaving by _exit keeps the child from running the test program's own exit handlers; the
    // caller then sees exit code 127.
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
    const int nullFd = open("/dev/null", O_RDONLY);
    dup2(nullFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Set in the child, so the test process itself stays unlimited; the limit carries over into
    // the tool.
    if (limits.addressSpace_bytes != 0) {
      const rlimit space{limits.addressSpace_bytes, limits.addressSpace_bytes};
      setrlimit(RLIMIT_AS, &space);
    }
    if (limits.seconds != 0) alarm(limits.seconds);  // the alarm stays set across exec
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // A child ended by a signal, as by the alarm, has not exited normally, so exitCode stays -1,
  // though its peak memory is still recorded.
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.peakResident_kb = usage.ru_maxrss;
  }
  run.out = ReadOutputFile(outFd);
  run.err = ReadOutputFile(errFd);
  return run;
}
