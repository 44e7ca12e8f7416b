// The signal thread: sigwait, then a quit event and a byte in a pipe for the waits that poll.
#include "hosts/sdl/termination_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<bool> signalled{false};
int wakeRead = -1, wakeWrite = -1;
sigset_t watched;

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

// A program that the libraries start (a helper of the desktop's message bus, say) must not
// inherit the blocked signals.
void UnblockInChild() { pthread_sigmask(SIG_UNBLOCK, &watched, nullptr); }

}  // namespace

void WatchTerminationSignals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;  // SDL's own handlers then take SIGINT and SIGTERM
  // The thread takes these signals; SDL need not install handlers of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  wakeRead = fds[0];
  wakeWrite = fds[1];
  watched = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &watched, nullptr);
  pthread_atfork(nullptr, nullptr, UnblockInChild);
  std::thread(WaitForSignals, watched).detach();
}

bool TerminationSignalled() { return signalled; }

int TerminationSignalDescriptor() { return wakeRead; }
