// quadrivo_soak: thousands of random games of the real program on the headless host, each
// input given as a host gives it, with the game's state and screen checked after every one.
//
//   quadrivo_soak [--seconds N] [--games N] [--seed S] [--run R] [--dir DIR] [--no-coverage]
//
// It plays runs of the program (start-up, a few games, the way out) until N seconds of wall
// time have passed (default 60; 0 for no limit) or N games have started. Run r plays from
// seed S + r, so `--seed S --run R` plays run R again on its own, input for input. Exit code
// 0 when every check held and the games reached mates, castlings, checks and promotions of
// both kinds (unless --no-coverage); 1 on a fault, with a screenshot in soak-failure.png.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hosts/headless/png_writer.h"
#include "platform/pc/heap.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga.h"
#include "tests/soak/soak_driver.h"
#include "tests/soak/soak_random.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  double seconds = 60;
  long games = 0;  // 0: no limit
  uint64_t seed = 1;
  long onlyRun = -1;
  std::string directory = QUADRIVO_DIST_DIR;
  bool coverage = true;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--no-coverage") {
      o.coverage = false;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--dir") {
      o.directory = value;
      continue;
    }
    char* end = nullptr;
    if (arg == "--seconds") {
      o.seconds = std::strtod(value, &end);
    } else if (arg == "--games") {
      o.games = std::strtol(value, &end, 10);
    } else if (arg == "--seed") {
      o.seed = std::strtoull(value, &end, 10);
    } else if (arg == "--run") {
      o.onlyRun = std::strtol(value, &end, 10);
    } else {
      return false;
    }
    if (end == value || *end != '\0') return false;
  }
  return true;
}

void PrintCounts(const SoakCounts& c, double wall_s) {
  std::printf(
      "soak: %ld runs, %ld games, %ld moves (%ld captures, %ld checks, %ld mates, %ld+%ld "
      "castlings,\n"
      "      %ld promotions by keys, %ld by double click), %ld undos (%ld refused), %ld refused "
      "targets,\n"
      "      %ld refused first choices, %ld cancels, %ld new games, %ld about boxes, %ld tips, %ld "
      "button\n"
      "      commands, %ld held presses (%ld released off), %ld keys held on the toolbar, %ld "
      "breaks\n"
      "      (%ld of them close requests);\n"
      "      %ld inputs, %ld idle checks in %.1f s\n",
      c.runs, c.games, c.plies, c.captures, c.checks, c.mates, c.castlesShort, c.castlesLong,
      c.promotionsByKeys, c.promotionsByDoubleClick, c.undos, c.refusedUndos, c.refusedTargets,
      c.refusedFirstChoices, c.cancels, c.newGames, c.aboutBoxes, c.tips, c.buttonCommands,
      c.heldPresses, c.releasesOutside, c.keysHeldOverToolbar, c.breaks, c.closeRequests, c.inputs,
      c.idleChecks, wall_s);
}

// What a long enough soak must have reached for its checks to mean much.
std::string MissingCoverage(const SoakCounts& c) {
  const struct {
    long count;
    const char* what;
  } needed[] = {{c.mates, "a mate"},
                {c.checks, "a check"},
                {c.castlesShort + c.castlesLong, "a castling"},
                {c.promotionsByKeys, "a promotion by keys"},
                {c.promotionsByDoubleClick, "a promotion by double click"},
                {c.undos, "an undo"},
                {c.aboutBoxes, "an about box"},
                {c.tips, "a tip"},
                {c.buttonCommands, "a toolbar command"}};
  std::string missing;
  for (const auto& n : needed)
    if (n.count == 0) missing += std::string(missing.empty() ? "" : ", ") + n.what;
  return missing;
}

// Ends the process when no step has run for a minute: the program hangs.
void StartWatchdog(const std::atomic<long>& progress, const std::deque<std::string>& lastInputs) {
  std::thread([&progress, &lastInputs] {
    long seen = -1;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(60));
      const long now = progress.load();
      if (now == seen) {
        std::fprintf(
            stderr,
            "soak: FAULT: the program has not reached the player's next step for a minute\n");
        for (const std::string& line : lastInputs) std::fprintf(stderr, "  %s\n", line.c_str());
        std::_Exit(1);
      }
      seen = now;
    }
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::cerr << "usage: quadrivo_soak [--seconds N] [--games N] [--seed S] [--run R] [--dir DIR] "
                 "[--no-coverage]\n";
    return 2;
  }
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline =
      o.seconds > 0 ? start + std::chrono::milliseconds(static_cast<long>(o.seconds * 1000))
                    : Clock::time_point::max();
  std::printf("soak: seed %llu, data files in %s\n", static_cast<unsigned long long>(o.seed),
              o.directory.c_str());

  SoakCounts counts;
  std::vector<uint8_t> staticScreen;
  std::deque<std::string> lastInputs;
  std::atomic<long> progress{0};
  long coveredBy = 0;  // the games played when everything needed had been reached
  StartWatchdog(progress, lastInputs);
  for (long run = o.onlyRun >= 0 ? o.onlyRun : 0;; ++run) {
    if (Clock::now() > deadline || (o.games > 0 && counts.games >= o.games)) break;
    RunPlan plan;
    plan.seed = o.seed + static_cast<uint64_t>(run);
    Chance chance(plan.seed ^ 0x5DEECE66DULL);
    plan.games = chance.Between(1, 6);
    plan.numLockOn = chance.Percent(50);
    plan.directory = o.directory;
    plan.deadline = deadline;
    try {
      PlaySoakRun(plan, counts, staticScreen, lastInputs, progress);
    } catch (const SoakFailure& failure) {
      std::printf(
          "soak: FAULT in run %ld: %s\n  reproduce: quadrivo_soak --seed %llu --run %ld --seconds "
          "0\n",
          run, failure.what.c_str(), static_cast<unsigned long long>(o.seed), run);
      std::printf("  last inputs:\n");
      for (const std::string& line : lastInputs) std::printf("    %s\n", line.c_str());
      Screenshot shot;
      shot.rgb.resize(kScreenWidth * kScreenHeight);
      for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        shot.rgb[i] = VgaColourRgb(vga.pixels[i]);
      std::string error;
      if (WritePng("soak-failure.png", shot, error))
        std::printf("  the screen is in soak-failure.png\n");
      PrintCounts(counts, std::chrono::duration<double>(Clock::now() - start).count());
      ResetHeap();
      return 1;
    }
    if (coveredBy == 0 && MissingCoverage(counts).empty()) coveredBy = counts.games;
    if (o.onlyRun >= 0) break;
  }
  PrintCounts(counts, std::chrono::duration<double>(Clock::now() - start).count());
  if (coveredBy > 0)
    std::printf("soak: everything needed was reached within %ld games\n", coveredBy);
  const std::string missing = MissingCoverage(counts);
  if (o.coverage && !missing.empty()) {
    std::printf("soak: FAULT: the games never reached %s\n", missing.c_str());
    return 1;
  }
  return 0;
}
