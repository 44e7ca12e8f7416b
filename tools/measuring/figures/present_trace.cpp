// The window host's trace for the measuring scripts, built only into the measuring build's
// game (-DQUADRIVO_BENCH=ON): with QUADRIVO_TRACE_PRESENT=FILE it appends a line for every key
// that goes down and for every present, "<ms of the system clock> key <SDL scan code>" and
// "<ms> present <microseconds of the host thread's processor time>". It costs next to nothing
// (what a present shows is measured outside, through the X server). The game never sees it.
#include <cstdio>

#include "hosts/sdl/sdl_host.h"
#include "tools/measuring/figures/trace_clock.h"

namespace {

class PresentTrace : public PresentObserver {
 public:
  explicit PresentTrace(std::FILE* file) : file_(file) {}
  void KeyWentDown(SDL_Scancode scancode) override {
    std::fprintf(file_, "%.3f key %d\n", SystemClock_ms(), static_cast<int>(scancode));
    std::fflush(file_);
  }
  void PresentStarts() override { start_us_ = ThreadCpu_us(); }
  void Presented() override {
    const double cpu_us = ThreadCpu_us() - start_us_;
    std::fprintf(file_, "%.3f present %.0f\n", SystemClock_ms(), cpu_us);
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
  double start_us_ = 0;
};

}  // namespace

void InstallPresentTrace(SdlHost& host) {
  const char* name = SDL_getenv("QUADRIVO_TRACE_PRESENT");
  std::FILE* file = name && *name ? std::fopen(name, "a") : nullptr;
  if (!file) return;
  static PresentTrace trace(file);
  host.SetPresentObserver(&trace);
}
