// quadrivo-run-timer RUNS COMMAND [ARGS...]: starts the command RUNS times, one after the
// other, its output thrown away, and prints "<median ms> <fastest ms> <slowest ms> <largest peak
// resident KB>", each time taken from just before the process is started to its end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  const int runs = argc > 2 ? std::atoi(argv[1]) : 0;
  if (runs < 1) {
    std::fprintf(stderr, "usage: quadrivo-run-timer RUNS COMMAND [ARGS...]\n");
    return 2;
  }
  std::vector<double> times;
  long peak_kb = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    posix_spawn_file_actions_t quiet;  // the command's own output is not the measurement's
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid, argv[2], &quiet, nullptr, argv + 2, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
      std::perror(argv[2]);
      return 2;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
      std::perror("wait4");
      return 2;
    }
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    peak_kb = std::max(peak_kb, usage.ru_maxrss);
  }
  std::sort(times.begin(), times.end());
  std::printf("%.2f %.2f %.2f %ld\n", times[times.size() / 2], times.front(), times.back(),
              peak_kb);
  return 0;
}
