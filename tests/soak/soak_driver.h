// One run of the program under the soak: the real program body on the headless host, played
// by a seeded random player through the host's key and mouse notifications, with the game's
// state and screen checked against the player's expectations whenever the program is idle.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SoakCounts {
  long runs = 0, games = 0, plies = 0, captures = 0, checks = 0, mates = 0;
  long castlesShort = 0, castlesLong = 0, promotionsByKeys = 0, promotionsByDoubleClick = 0;
  long undos = 0, refusedUndos = 0, refusedTargets = 0, refusedFirstChoices = 0, cancels = 0;
  long newGames = 0, aboutBoxes = 0, tips = 0, buttonCommands = 0, heldPresses = 0,
       releasesOutside = 0, keysHeldOverToolbar = 0, breaks = 0, closeRequests = 0;
  long inputs = 0, idleChecks = 0;
};

struct RunPlan {
  uint64_t seed = 1;
  int games = 1;                                   // games to play before quitting
  bool numLockOn = true;                           // the host's Num Lock at start
  std::string directory;                           // the data files
  std::chrono::steady_clock::time_point deadline;  // quit at the next chance after this
};

// The soak found a fault: what it saw.
struct SoakFailure {
  std::string what;
};

// Plays one run to its end and checks how it ended; throws SoakFailure on any fault. The
// screen copy of the unchanging areas is taken by the first run and compared in every run.
// `progress` grows with every scheduled step (for the hang watchdog); `lastInputs` keeps the
// most recent inputs for the report.
void PlaySoakRun(const RunPlan& plan, SoakCounts& counts, std::vector<uint8_t>& staticScreen,
                 std::deque<std::string>& lastInputs, std::atomic<long>& progress);
