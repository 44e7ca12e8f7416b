// exit_clock PID_FILE END_FILE COMMAND [ARGS...]: runs the command as its child, writes the
// child's pid to PID_FILE, and when the child ends writes to END_FILE one line:
//   ENDED_US GAME_WAIT_NS OWN_WAIT_NS
// the system clock in microseconds as it saw the end, the child's main thread's whole time
// spent waiting for a processor (from /proc, read while the child is still unreaped), and the
// time this tool itself waited for a processor before it saw the end. A test under load takes
// both waits off the time it measures, so that what remains is the program's own reaction.
// Exits with the child's exit code (128 + the signal when a signal ended it).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// The second field of a /proc schedstat file: nanoseconds spent runnable but not running.
long long WaitNs(const std::string& path) {
  std::ifstream in(path);
  long long running = 0, waiting = 0;
  in >> running >> waiting;
  return waiting;
}

long long NowUs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: exit_clock PID_FILE END_FILE COMMAND [ARGS...]\n", stderr);
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  std::ofstream(argv[1]) << child << '\n';
  const long long ownBefore = WaitNs("/proc/self/schedstat");
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0) {}
  const long long ended = NowUs();
  const long long ownWait = WaitNs("/proc/self/schedstat") - ownBefore;
  const long long childWait = WaitNs("/proc/" + std::to_string(child) + "/schedstat");
  int status = 0;
  waitpid(child, &status, 0);
  std::ofstream(argv[2]) << ended << ' ' << childWait << ' ' << ownWait << '\n';
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
