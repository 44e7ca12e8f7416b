// The signal thread: sigwait, then a quit event and a byte in a pipe for the waits that poll.
#include "hosts/sdl/termination_signals.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<bool> signalled{false};
int wakeRead = -1, wakeWrite = -1;

// The three signals, less those the game was started to ignore (nohup ignores SIGHUP; a shell
// without job control starts background commands ignoring SIGINT): those stay ignored.
sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    sigaddset(&set, signal);
  }
  return set;
}

void WaitForSignals(sigset_t set) {
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    signalled = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    // Wakes the window system's event wait; before SDL has started its events the flag is
    // seen at the host's next look.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace

void WatchTerminationSignals() {
  // The thread takes these signals; SDL need not install handlers of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int fds[2];
  if (pipe(fds) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(WaitForSignals, set).detach();
}

bool TerminationSignalled() { return signalled; }

int TerminationSignalDescriptor() { return wakeRead; }
