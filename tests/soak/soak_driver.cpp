// The random player and its phases. Each step is a scheduled event of the headless host: it
// looks at the program (checking everything when the program is idle in its main loop), then
// gives the next input through the host's notifications and schedules the next step.
#include "tests/soak/soak_driver.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>

#include "game/state.h"
#include "hosts/headless/script.h"
#include "platform/pc/heap.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/speaker.h"
#include "platform/pc/timer.h"
#include "platform/pc/vga.h"
#include "screen/status_line.h"
#include "shell/program.h"
#include "tests/soak/soak_host.h"
#include "tests/soak/soak_model.h"
#include "tests/soak/soak_random.h"
#include "tests/soak/soak_rules.h"
#include "tests/soak/soak_screen.h"
#include "toolbar/button_list.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/settings.h"

namespace {

constexpr int kButtonX[4] = {15, 38, 61, 84};
constexpr int kButtonY = 24;
constexpr double kLongestAction_ms = 120000;
constexpr std::size_t kInputsKept = 60;

enum class Phase { Main, Promotion, About, Hover, Pressed, KeyHeld, Leave, Ending };

// One input of the main loop's phase.
struct Input {
  enum class Kind { Key, Click, Move, Toolbar } kind = Kind::Key;
  std::string key;
  int x = 0, y = 0, button = 0;
};

Input KeyInput(std::string name) { return {Input::Kind::Key, std::move(name)}; }
Input ClickInput(int x, int y, int button) { return {Input::Kind::Click, {}, x, y, button}; }
Input MoveInput(int x, int y) { return {Input::Kind::Move, {}, x, y}; }
// A visit to toolbar button `button` (0..3); x < 0: any point of it; key "click": press it.
Input ToolbarInput(int button, bool mustClick) {
  return {Input::Kind::Toolbar, mustClick ? "click" : "", -1, 0, button};
}

// One input of the promotion dialog.
struct DialogInput {
  enum class Kind { Key, Click, DoubleClick } kind = Kind::Key;
  std::string key;
  int x = 0, y = 0, button = 0;
};

bool InBoard(int x, int y) { return x >= 40 && x <= 359 && y >= 90 && y <= 409; }
bool InToolbarArea(int x, int y) { return x >= 15 && x <= 126 && y >= 24 && y <= 46; }
bool InToolbarBox(int x, int y) { return x >= 15 && x <= 106 && y >= 24 && y <= 45; }
bool InButton(int b, int x, int y) {
  return x >= kButtonX[b] && x <= kButtonX[b] + 22 && y >= kButtonY && y <= kButtonY + 21;
}
Square SquareAt(int x, int y) { return {(x - 40) / 40 + 1, 8 - (y - 90) / 40}; }

int PieceValue(PieceCode code) {
  constexpr int kValues[7] = {0, 1, 5, 3, 3, 9, 0};
  return kValues[std::abs(code)];
}

// Openings that lead quickly to what random play seldom reaches: two mates and a promotion
// for each side. Moves as from column, row, to column, row.
struct BookLine {
  std::vector<std::array<int, 4>> moves;
};
const BookLine kBook[] = {
    {{{6, 2, 6, 3}, {5, 7, 5, 5}, {7, 2, 7, 4}, {4, 8, 8, 4}}},  // f3 e5 g4 Qh4 mate
    {{{5, 2, 5, 4},
      {5, 7, 5, 5},
      {6, 1, 3, 4},
      {2, 8, 3, 6},
      {4, 1, 8, 5},
      {7, 8, 6, 6},
      {8, 5, 6, 7}}},  // Qxf7 mate
    {{{1, 2, 1, 4},
      {2, 7, 2, 5},
      {1, 4, 2, 5},
      {1, 7, 1, 6},
      {2, 5, 1, 6},
      {3, 8, 2, 7},
      {1, 6, 2, 7},
      {2, 8, 3, 6},
      {2, 7, 1, 8}}},  // White takes the a8 rook and promotes
    {{{2, 2, 2, 4},
      {1, 7, 1, 5},
      {8, 2, 8, 3},
      {1, 5, 2, 4},
      {8, 3, 8, 4},
      {2, 4, 2, 3},
      {8, 4, 8, 5},
      {2, 3, 3, 2},
      {8, 5, 8, 6},
      {3, 2, 2, 1}}},  // Black takes the b1 knight and promotes
};

class Driver {
 public:
  Driver(const RunPlan& plan, SoakCounts& counts, std::vector<uint8_t>& staticScreen,
         std::deque<std::string>& lastInputs, std::atomic<long>& progress)
      : plan_(plan),
        counts_(counts),
        staticScreen_(staticScreen),
        lastInputs_(lastInputs),
        progress_(progress),
        chance_(plan.seed),
        aim_(plan.seed ^ 0x9E3779B97F4A7C15u) {}

  void Play();

 private:
  // Scheduling and reporting.
  void Next(double delay_ms, void (Driver::*step)());
  void Later(double delay_ms, std::function<void()> event);
  [[noreturn]] void Fail(const std::string& what);
  void Check(const std::string& problem, const char* what);
  void Log(const std::string& text);
  void AwaitAction(void (Driver::*step)());

  // The steps of each phase.
  void MainStep();
  void PromotionStep();
  void AboutStep();
  void HoverStep();
  void PressedStep();
  void KeyHeldStep();
  void LeaveStep();
  void SecondClickStep();
  int ButtonUnderPointer() const;
  void FollowPointerOnButton(int button);

  // Checks at an idle moment of the main loop.
  void VerifyIdle();
  void VerifyGame();
  void CheckPieces();
  void CheckHeap(std::size_t extraBlocks);
  void CheckEnding(int exitCode);

  // Inputs of the main loop's phase: choosing, predicting, giving.
  void ChooseInput();
  void Give(const Input& in);
  void PredictKey(const std::string& name);
  void PredictClick(int x, int y, int button);
  void AfterChoice(Choice choice);
  void PredictToolbarCommand(int button);
  void EndRun(int exitCode);
  bool MaybeCloseFromOutside(const std::string& where);

  // Plans of several inputs.
  void PlanMove(const std::vector<Move>& moves);
  void PlanChoice(Square square);
  void PlanCursorPath(Square to);
  void PlanRefusedFirstChoice();
  void PlanRefusedTarget();
  void PlanCancel();
  void PlanUndo();
  void PlanNewGame();
  void PlanNoise();
  void PlanQuit();
  void EndGame();
  void StartGame();
  Move ChooseMove(const std::vector<Move>& moves);

  // The promotion dialog, the about box and the toolbar.
  void BeginPromotion(const Move& m);
  void PlanDialog();
  void FinishPromotion(bool byDoubleClick);
  void BeginAbout();
  void BeginHover(int button, bool mustClick, bool fromAnotherButton = false);
  void CloseAboutBox();
  void ClickButton();

  // Keys and the pointer, as a host reports them.
  void PressKey(const std::string& name);
  void ClickAt(int x, int y, int button);
  ScriptKey KeyByName(const std::string& name);
  bool Translate(const std::string& name, BiosKey& out);
  std::pair<int, int> PointOffToolbar(bool onBoard);
  void PointInButton(int button);
  void MaybeOnAButton(int& x, int& y);
  std::string KeyOnBoard(int dc, int dr);

  const RunPlan& plan_;
  SoakCounts& counts_;
  std::vector<uint8_t>& staticScreen_;
  std::deque<std::string>& lastInputs_;
  std::atomic<long>& progress_;
  Chance chance_;
  Chance aim_;  // only for MaybeOnAButton, so that it leaves every other input of a seed alone
  SoakHost host_;

  Phase phase_ = Phase::Main;
  GameModel model_;
  std::deque<Input> plan_inputs_;
  int expectedExit_ = 0;
  int gamesPlayed_ = 0;
  int gamePlies_ = 0;
  int gameCap_ = 0;
  std::deque<std::array<int, 4>> book_;  // the rest of the opening being played
  std::size_t heapBlocks_ = 0, heapBytes_ = 0;

  // The promotion dialog.
  Move promotion_;
  int candidate_ = 1;
  std::deque<DialogInput> dialogInputs_;
  std::string dialogPrompt_;

  // The about box: checks left before it is closed.
  int aboutLooks_ = 0;

  // The toolbar: the button visited, the pointer there, the tip's corner once seen.
  int button_ = 0;
  int pointerX_ = 0, pointerY_ = 0;
  bool mustClick_ = false;
  bool tipSeen_ = false;
  int tipX_ = 0, tipY_ = 0;
  int held_ = 0;  // buttons held during a press: 0 left, 1 right
  int waitsForTick_ = 0;
  std::string heldKey_;
  int keyHeldSteps_ = 0;
};

// ---- Scheduling and reporting ----

void Driver::Next(double delay_ms, void (Driver::*step)()) {
  Later(delay_ms, [this, step] {
    ++progress_;
    (this->*step)();
  });
}

// Delays count from now, also when the event that runs now was applied late.
void Driver::Later(double delay_ms, std::function<void()> event) {
  const double lag_ms = host_.NowMs() - host_.ScriptEndMs();
  if (lag_ms > 0) host_.ExtendScript(lag_ms);
  host_.Schedule(delay_ms, std::move(event));
}

void Driver::Fail(const std::string& what) {
  std::ostringstream out;
  out << what << "\n  at " << host_.NowMs() << " ms of run seed " << plan_.seed << ", game "
      << gamesPlayed_ << ", ply " << gamePlies_
      << (game.toolbarWatch ? ", the toolbar watched" : "")
      << "; waiting for: " << model_.expect.input;
  throw SoakFailure{out.str()};
}

void Driver::Check(const std::string& problem, const char* what) {
  if (!problem.empty()) Fail(std::string(what) + ": " + problem);
}

void Driver::Log(const std::string& text) {
  std::ostringstream line;
  line << host_.NowMs() << " ms: " << text;
  lastInputs_.push_back(line.str());
  if (lastInputs_.size() > kInputsKept) lastInputs_.pop_front();
  if (!model_.expect.input.empty()) model_.expect.input += ", ";
  model_.expect.input += text;
  ++counts_.inputs;
}

// The program is in the middle of something with waits (tones, a fade): look again soon.
void Driver::AwaitAction(void (Driver::*step)()) {
  if (host_.NowMs() - model_.expect.input_ms > kLongestAction_ms)
    Fail("an action did not end within two minutes");
  Next(25, step);
}

// ---- The run ----

void Driver::Play() {
  MachineOptions options;
  options.directory = plan_.directory;
  options.numLockOn = plan_.numLockOn;
  ResetMachine(host_, options);
  StartExpectation(model_, InitialSnapshot(), 0, 0);
  model_.expect.input = "start-up";
  ++counts_.runs;
  StartGame();
  Next(100, &Driver::MainStep);
  int exitCode = -1;
  try {
    exitCode = RunProgram(ProgramBody);
  } catch (const ScriptExhausted&) {
    Fail("the program waited for input that the player never meant to give");
  }
  CheckEnding(exitCode);
  ResetHeap();  // the toolbar's buttons live as long as the program
}

void Driver::CheckEnding(int exitCode) {
  if (phase_ != Phase::Ending)
    Fail("the program ended by itself with exit code " + std::to_string(exitCode));
  if (exitCode != expectedExit_)
    Fail("exit code " + std::to_string(exitCode) + " instead of " + std::to_string(expectedExit_));
  if (CurrentTone() != 0) Fail("a tone sounds after the end");
  const std::string& text = host_.ConsoleText();
  if (expectedExit_ == 255) {
    if (text.size() < 3 || text.substr(text.size() - 3) != "^C\n")
      Fail("the break did not end with ^C");
    ++counts_.breaks;
    return;
  }
  if (vga.mode != 3) Fail("the program ended outside the text mode");
  if ((ReadKeyboardFlags() & kNumLockFlag) == 0) Fail("Num Lock is off after the end");
  if (mouseDriver.hideCounter >= 0) Fail("the pointer is shown after the end");
  if (BlocksInUse() != 4 || BytesInUse() != 4 * sizeof(ToolButton))
    Fail("after shut-down the heap holds " + std::to_string(BlocksInUse()) + " blocks of " +
         std::to_string(BytesInUse()) + " bytes, not just the four buttons");
  // The two closing lines, an empty line before each.
  static const std::regex kClosingLines("\n[^\n]+\n\n[^\n]+\n$");
  if (!std::regex_search(text, kClosingLines))
    Fail("the closing lines are not on the text screen: " + text);
}

// ---- Steps ----

void Driver::MainStep() {
  const int rest = ButtonUnderPointer();
  if (host_.idle && InTickHandler()) {
    if (rest < 0) Fail("the toolbar's tick routine holds the program outside the toolbar");
    // The tip came up before the main loop was seen idle: all but the screen, whose tip the
    // visit checks.
    VerifyGame();
    StartExpectation(model_, TakeSnapshot(), host_.Tones().size(), host_.NowMs());
    FollowPointerOnButton(rest);
    return;
  }
  if (!host_.idle) {
    AwaitAction(&Driver::MainStep);
    return;
  }
  VerifyIdle();
  if (rest >= 0) {
    FollowPointerOnButton(rest);
    return;
  }
  ChooseInput();
}

// The main phase's own inputs keep the pointer off the toolbar, but a click in a dialog (the
// promotion's second press, a click that closes the about box or that it ignores) may leave it
// on a button.
int Driver::ButtonUnderPointer() const {
  for (int b = 0; b < 4; ++b) {
    if (InButton(b, mouseDriver.x, mouseDriver.y)) return b;
  }
  return -1;
}

// Back in the main loop the program watches the toolbar and the tick shows the button's tip,
// unless it is still quiet after a key; then the pointer is moved off the toolbar.
void Driver::FollowPointerOnButton(int button) {
  if (mouseDriver.x == keyPointerX || mouseDriver.y == keyPointerY) {
    LeaveStep();
    return;
  }
  button_ = button;
  mustClick_ = false;
  tipSeen_ = false;
  waitsForTick_ = 0;
  pointerX_ = mouseDriver.x;
  pointerY_ = mouseDriver.y;
  Log("the pointer rests on button " + std::to_string(button + 1));
  phase_ = Phase::Hover;
  HoverStep();
}

void Driver::VerifyIdle() {
  VerifyGame();
  CheckHeap(0);
  Check(CheckPointer(), "pointer");
  if (staticScreen_.empty()) {
    staticScreen_ = ScreenCopy();
  } else {
    Check(CheckStaticScreen(staticScreen_), "screen");
  }
  if (!InToolbarBox(mouseDriver.x, mouseDriver.y)) Check(CheckDrawnTexts(model_.list), "texts");
  ++counts_.idleChecks;
  StartExpectation(model_, TakeSnapshot(), host_.Tones().size(), host_.NowMs());
}

// The game's state, its tones and the board as the inputs since the last check leave them.
void Driver::VerifyGame() {
  Check(CompareSnapshots(model_.expect.state, TakeSnapshot()), "game state");
  Check(CompareTones(model_.expect, host_.Tones()), "tones");
  if (CurrentTone() != 0) Fail("a tone is left sounding");
  Check(CheckBoardSquares(), "board");
  CheckPieces();
  if (pendingCommand != 0) Fail("a toolbar command is left waiting");
}

void Driver::CheckPieces() {
  int whiteKings = 0, blackKings = 0;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      const PieceCode code = Board[c][r];
      whiteKings += code == 6;
      blackKings += code == -6;
      if (std::abs(code) == 1 && (r == 1 || r == 8)) Fail("a pawn stands on " + SquareName({c, r}));
    }
  }
  if (whiteKings != 1 || blackKings != 1)
    Fail(std::to_string(whiteKings) + " white and " + std::to_string(blackKings) + " black kings");
}

// Between actions the heap holds the image store and the four buttons; a dialog, a tip or a
// pressed button holds one block more while it lasts.
void Driver::CheckHeap(std::size_t extraBlocks) {
  if (heapBlocks_ == 0) {
    heapBlocks_ = BlocksInUse();
    heapBytes_ = BytesInUse();
    if (heapBlocks_ != 5 || heapBytes_ != kPieceImageBytes + 4 * sizeof(ToolButton))
      Fail("after start-up the heap holds " + std::to_string(heapBlocks_) + " blocks of " +
           std::to_string(heapBytes_) + " bytes");
  }
  if (BlocksInUse() != heapBlocks_ + extraBlocks ||
      (extraBlocks == 0 && BytesInUse() != heapBytes_))
    Fail("the heap holds " + std::to_string(BlocksInUse()) + " blocks of " +
         std::to_string(BytesInUse()) + " bytes instead of " +
         std::to_string(heapBlocks_ + extraBlocks) + " blocks");
}

void Driver::PromotionStep() {
  if (!host_.idle || InTickHandler()) {
    AwaitAction(&Driver::PromotionStep);
    return;
  }
  Check(CheckPromotionDialog(candidate_), "promotion dialog");
  if (statusLineText.View() != dialogPrompt_)
    Fail("the status line does not ask for the piece: " + statusLineText.Str());
  CheckHeap(1);
  if (CurrentTone() != 0) Fail("a tone sounds in the promotion dialog");
  if (MaybeCloseFromOutside("in the promotion dialog")) return;
  if (dialogInputs_.empty()) PlanDialog();
  const DialogInput in = dialogInputs_.front();
  dialogInputs_.pop_front();
  if (in.kind == DialogInput::Kind::Key) {
    Log("dialog key " + in.key);
    BiosKey code;
    const bool typed = Translate(in.key, code);
    PressKey(in.key);
    if (typed && code.character == 13) {
      FinishPromotion(false);
      return;
    }
    if (typed && code.character == 0) {
      if (code.scanCode == 77) candidate_ = candidate_ == 4 ? 1 : candidate_ + 1;
      if (code.scanCode == 75) candidate_ = candidate_ == 1 ? 4 : candidate_ - 1;
    }
    Next(chance_.Between(1, 60), &Driver::PromotionStep);
    return;
  }
  const bool inBand = in.x >= 240 && in.x < 400 && in.button != 2;
  Log(std::string(in.kind == DialogInput::Kind::DoubleClick ? "dialog double click "
                                                            : "dialog click ") +
      std::to_string(in.x) + "," + std::to_string(in.y));
  ClickAt(in.x, in.y, in.button);
  if (inBand) candidate_ = (in.x - 240) / 40 + 1;
  if (in.kind == DialogInput::Kind::DoubleClick) {
    Next(chance_.Between(5, 240), &Driver::SecondClickStep);
  } else {
    // A single press waits 250 ms for a second one; the next input comes after that.
    Next(inBand ? chance_.Between(260, 700) : chance_.Between(1, 60), &Driver::PromotionStep);
  }
}

// The second press of a double click, given while the dialog waits for it.
void Driver::SecondClickStep() {
  if (host_.idle) Fail("the promotion dialog did not wait for a second click");
  // Drawn one by one, so that a seed plays the same with any compiler (the order of a call's
  // arguments is the compiler's choice): button, y, then x, as the seeds were first played.
  const int button = chance_.Below(2);
  int y = chance_.Between(0, 479);
  int x = chance_.Percent(80) ? mouseDriver.x : chance_.Between(0, 639);
  MaybeOnAButton(x, y);
  Log("second click " + std::to_string(x) + "," + std::to_string(y));
  ClickAt(x, y, button);
  FinishPromotion(true);
}

void Driver::FinishPromotion(bool byDoubleClick) {
  const PieceCode placed =
      static_cast<PieceCode>((candidate_ + 1) * (model_.expect.state.side == 0 ? 1 : -1));
  PredictCommit(model_, promotion_, placed);
  ++(byDoubleClick ? counts_.promotionsByDoubleClick : counts_.promotionsByKeys);
  AfterChoice(Choice::Committed);
  phase_ = Phase::Main;
  Next(chance_.Between(1, 40), &Driver::MainStep);
}

void Driver::AboutStep() {
  if (host_.idle) Fail("the about box is not showing");
  Check(CheckAboutBox(), "about box");
  CheckHeap(1);
  if (--aboutLooks_ > 0) {
    // A middle-button click is no press for the box: it stays.
    if (chance_.Percent(20)) {
      const int y = chance_.Between(0, 479);  // y before x, as the seeds were first played
      const int x = chance_.Between(0, 639);
      Log("middle click in the about box at " + std::to_string(x) + "," + std::to_string(y));
      ClickAt(x, y, 2);
    }
    Next(chance_.Between(30, 4000), &Driver::AboutStep);
    return;
  }
  CloseAboutBox();
}

void Driver::CloseAboutBox() {
  const bool lastGame = gamesPlayed_ >= plan_.games;
  if (lastGame && chance_.Percent(10)) {
    Log("Ctrl-Break in the about box");
    EndRun(255);
    PressKey("Ctrl-Break");
    return;
  }
  if (MaybeCloseFromOutside("in the about box")) return;
  if (chance_.Percent(40)) {
    const int button = chance_.Below(2);
    const int x = chance_.Between(0, 639), y = chance_.Between(0, 479);
    Log("click to close the about box at " + std::to_string(x) + "," + std::to_string(y));
    ClickAt(x, y, button);
  } else {
    static const std::vector<std::string> kKeys{"Space", "Enter",  "Esc",    "q",   "F1",
                                                "Up",    "Ctrl-N", "Ctrl-Z", "KP8", "7"};
    const std::string key = chance_.Pick(kKeys);
    Log("key " + key + " to close the about box");
    PressKey(key);
  }
  phase_ = Phase::Main;
  Next(chance_.Between(1, 300), &Driver::MainStep);
}

void Driver::HoverStep() {
  if (host_.idle && InTickHandler()) {
    // Waiting in the tick with the pointer on a button: its tip is shown.
    if (!tipSeen_) {
      tipSeen_ = true;
      tipX_ = pointerX_;
      tipY_ = pointerY_;
      ++counts_.tips;
    }
    Check(CheckTip(tipX_, tipY_), "tip");
    CheckHeap(1);
    if (MaybeCloseFromOutside("while a tip shows")) return;
  }
  // Until the tick has started on the button, a press would go to the main loop instead.
  const bool tickRunning = InTickHandler();
  if (!tickRunning && (mustClick_ || chance_.Percent(60))) {
    if (++waitsForTick_ > 40) Fail("the toolbar's tick routine does not start on the button");
    Next(chance_.Between(20, 120), &Driver::HoverStep);
    return;
  }
  if (tickRunning && (mustClick_ || chance_.Percent(35))) {
    ClickButton();
    return;
  }
  const int choice = chance_.Weighted({25, 20, 15, 15, 25});
  if (choice == 0 && tickRunning) {
    // Press and hold: the tick follows the press.
    held_ = chance_.Below(2);
    Log("press on button " + std::to_string(button_ + 1));
    MouseButtonChanged(held_, true);
    ++counts_.heldPresses;
    phase_ = Phase::Pressed;
    Next(chance_.Between(20, 400), &Driver::PressedStep);
  } else if (choice == 1) {
    BeginHover((button_ + chance_.Between(1, 3)) % 4, false, true);
  } else if (choice == 2 && tipSeen_) {
    // Moving about inside the button leaves the tip where it first appeared.
    PointInButton(button_);
    Log("move inside button " + std::to_string(button_ + 1));
    MousePointerMoved(pointerX_, pointerY_);
    Next(chance_.Between(20, 600), &Driver::HoverStep);
  } else if (choice == 3 && tipSeen_) {
    // A key held while the tip shows takes the tip away and reaches the main loop.
    static const std::vector<std::string> kKeys{"Up", "Down", "Left", "Right"};
    heldKey_ = chance_.Pick(kKeys);
    BiosKey code;
    Translate(heldKey_, code);
    model_.expect.state.cursor = CursorAfterKey(model_.expect.state.cursor, code.scanCode);
    Log("hold " + heldKey_ + " over button " + std::to_string(button_ + 1));
    KeyWentDown(KeyByName(heldKey_).key);
    ++counts_.keysHeldOverToolbar;
    keyHeldSteps_ = 0;
    phase_ = Phase::KeyHeld;
    Next(chance_.Between(30, 300), &Driver::KeyHeldStep);
  } else {
    const auto [x, y] = PointOffToolbar(chance_.Percent(50));
    Log("pointer leaves the toolbar");
    MousePointerMoved(x, y);
    phase_ = Phase::Main;
    Next(chance_.Between(1, 60), &Driver::MainStep);
  }
}

void Driver::ClickButton() {
  Log("click on button " + std::to_string(button_ + 1));
  ClickAt(pointerX_, pointerY_, chance_.Below(2));
  PredictToolbarCommand(button_);
}

// The command of a button whose press ended on it, carried out by the main loop.
void Driver::PredictToolbarCommand(int button) {
  ++counts_.buttonCommands;
  switch (button) {
    case 0:
      PredictNewGame(model_);
      ++counts_.newGames;
      StartGame();
      break;
    case 1:
      if (model_.expect.state.undoAvailable)
        ++(PredictUndo(model_) ? counts_.undos : counts_.refusedUndos);
      break;
    case 2:
      BeginAbout();
      Next(chance_.Between(30, 3000), &Driver::AboutStep);
      return;
    case 3: EndRun(0); return;
  }
  phase_ = Phase::Leave;
  Next(chance_.Between(1, 120), &Driver::LeaveStep);
}

void Driver::LeaveStep() {
  const auto [x, y] = PointOffToolbar(chance_.Percent(50));
  Log("pointer leaves the toolbar");
  MousePointerMoved(x, y);
  phase_ = Phase::Main;
  Next(chance_.Between(1, 60), &Driver::MainStep);
}

void Driver::PressedStep() {
  if (!host_.idle) {
    AwaitAction(&Driver::PressedStep);
    return;
  }
  if (!InTickHandler()) Fail("a held toolbar button is not followed by the tick");
  const bool inside = InButton(button_, pointerX_, pointerY_);
  Check(CheckButtonLook(kButtonX[button_], kButtonY, inside), "pressed button");
  CheckHeap(1);
  if (MaybeCloseFromOutside("while a toolbar button is held")) return;
  const int choice = chance_.Weighted({45, 20, 20, 15});
  if (choice == 0 && inside) {
    Log("release on button " + std::to_string(button_ + 1));
    MouseButtonChanged(held_, false);
    PredictToolbarCommand(button_);
  } else if (choice == 1 || (choice == 0 && !inside)) {
    // Out of the button (and of the toolbar) with the button still held.
    const auto [x, y] = PointOffToolbar(chance_.Percent(30));
    pointerX_ = x;
    pointerY_ = y;
    Log("drag out of button " + std::to_string(button_ + 1));
    MousePointerMoved(x, y);
    Next(chance_.Between(20, 300), &Driver::PressedStep);
  } else if (choice == 2) {
    PointInButton(button_);
    Log("drag into button " + std::to_string(button_ + 1));
    MousePointerMoved(pointerX_, pointerY_);
    Next(chance_.Between(20, 300), &Driver::PressedStep);
  } else if (!inside) {
    Log("release off button " + std::to_string(button_ + 1));
    MouseButtonChanged(held_, false);
    ++counts_.releasesOutside;
    phase_ = Phase::Main;
    Next(chance_.Between(1, 60), &Driver::MainStep);
  } else {
    Next(chance_.Between(20, 300), &Driver::PressedStep);
  }
}

// A key held over the toolbar: the tick stays quiet until the pointer has moved in both
// directions since the key was seen down.
void Driver::KeyHeldStep() {
  if (host_.idle && InTickHandler())
    Fail("a tip shows while a key is held or before the pointer moved on");
  ++keyHeldSteps_;
  if (keyHeldSteps_ == 1) {
    Log("let go of " + heldKey_);
    KeyWentUp(KeyByName(heldKey_).key.scanCode);
    // Straight down (or across) inside the button keeps the tick quiet.
    if (keyPointerY != pointerY_ || keyPointerX != pointerX_)
      Fail("the tick did not record the pointer while the key was down");
    pointerY_ = pointerY_ == kButtonY ? kButtonY + 21 : kButtonY;
    MousePointerMoved(pointerX_, pointerY_);
    Next(chance_.Between(400, 900), &Driver::KeyHeldStep);
    return;
  }
  // A move inside the button in both directions brings the tips back.
  PointInButton(button_);
  Log("diagonal move inside button " + std::to_string(button_ + 1));
  MousePointerMoved(pointerX_, pointerY_);
  tipSeen_ = false;
  waitsForTick_ = 0;
  phase_ = Phase::Hover;
  Next(chance_.Between(450, 1200), &Driver::HoverStep);
}

// ---- Choosing inputs in the main loop's phase ----

void Driver::ChooseInput() {
  if (plan_inputs_.empty()) {
    const bool runOver =
        gamesPlayed_ > plan_.games || std::chrono::steady_clock::now() > plan_.deadline;
    if (runOver) {
      PlanQuit();
    } else if (game.checkmate) {
      if (chance_.Percent(45)) {
        PlanUndo();
      } else {
        EndGame();
      }
    } else {
      const std::vector<Move> moves = LegalMoves();
      if (moves.empty() || gamePlies_ >= gameCap_) {
        EndGame();
      } else {
        switch (chance_.Weighted({55, 7, 8, 3, 6, 1, 2, 5, 5, 4, 4})) {
          case 0: PlanMove(moves); break;
          case 1: PlanRefusedFirstChoice(); break;
          case 2: PlanRefusedTarget(); break;
          case 3: PlanCancel(); break;
          case 4: PlanUndo(); break;
          case 5: PlanNewGame(); break;
          case 6: plan_inputs_.push_back(KeyInput("F1")); break;
          case 7: plan_inputs_.push_back(ToolbarInput(chance_.Below(3), false)); break;
          case 8: PlanNoise(); break;
          case 9: {
            const auto [x, y] = PointOffToolbar(chance_.Percent(50));
            plan_inputs_.push_back(MoveInput(x, y));
            break;
          }
          default: {
            // A click that chooses nothing: off the board, or the middle button on it.
            const auto [x, y] = PointOffToolbar(false);
            if (chance_.Percent(40)) {
              const int boardY = chance_.Between(90, 409);  // y before x, as first played
              plan_inputs_.push_back(ClickInput(chance_.Between(40, 359), boardY, 2));
            } else {
              plan_inputs_.push_back(ClickInput(x, y, chance_.Below(2)));
            }
          }
        }
      }
    }
  }
  const Input in = plan_inputs_.front();
  plan_inputs_.pop_front();
  Give(in);
}

void Driver::Give(const Input& in) {
  switch (in.kind) {
    case Input::Kind::Key:
      Log("key " + in.key);
      PredictKey(in.key);
      PressKey(in.key);
      break;
    case Input::Kind::Click:
      Log("click " + std::to_string(in.x) + "," + std::to_string(in.y) +
          (in.button == 2 ? " middle" : ""));
      PredictClick(in.x, in.y, in.button);
      ClickAt(in.x, in.y, in.button);
      break;
    case Input::Kind::Move:
      Log("move " + std::to_string(in.x) + "," + std::to_string(in.y));
      MousePointerMoved(in.x, in.y);
      break;
    case Input::Kind::Toolbar: BeginHover(in.button, in.key == "click"); return;
  }
  switch (phase_) {
    case Phase::Main: Next(chance_.Between(1, 40), &Driver::MainStep); break;
    case Phase::About: Next(chance_.Between(30, 3000), &Driver::AboutStep); break;
    case Phase::Promotion: Next(chance_.Between(1, 60), &Driver::PromotionStep); break;
    default: break;  // the run ends
  }
}

void Driver::PredictKey(const std::string& name) {
  if (KeyByName(name).breakKey) {
    EndRun(255);
    return;
  }
  BiosKey code;
  if (!Translate(name, code)) return;
  if (code.character == 0) {
    if (code.scanCode == 59) BeginAbout();
    model_.expect.state.cursor = CursorAfterKey(model_.expect.state.cursor, code.scanCode);
    return;
  }
  switch (UpperCase(code.character)) {
    case 13: AfterChoice(PredictChoice(model_, model_.expect.state.cursor)); break;
    case 14:
      PredictNewGame(model_);
      ++counts_.newGames;
      StartGame();
      break;
    case 26:
      if (!model_.expect.state.undoAvailable) {
        model_.expect.tones.push_back(kRefusalTone);
        ++counts_.refusedUndos;
      } else {
        ++(PredictUndo(model_) ? counts_.undos : counts_.refusedUndos);
      }
      break;
    case 27: EndRun(0); break;
    default: break;
  }
}

void Driver::PredictClick(int x, int y, int button) {
  if (button == 2 || !InBoard(x, y)) return;  // the middle button is no press for the game
  model_.expect.state.cursor = SquareAt(x, y);
  AfterChoice(PredictChoice(model_, model_.expect.state.cursor));
}

void Driver::AfterChoice(Choice choice) {
  switch (choice) {
    case Choice::EmptyChoice: ++counts_.refusedFirstChoices; break;
    case Choice::Refused: ++counts_.refusedTargets; break;
    case Choice::Cancelled: ++counts_.cancels; break;
    case Choice::OpensPromotion:
      BeginPromotion(DescribeMove(model_.expect.state.board, model_.expect.state.from,
                                  model_.expect.state.cursor));
      break;
    case Choice::Committed: {
      const Move& m = model_.lastCommit.move;
      ++counts_.plies;
      ++gamePlies_;
      counts_.captures += m.captured != 0;
      counts_.castlesShort += m.castling && m.to.col > m.from.col;
      counts_.castlesLong += m.castling && m.to.col < m.from.col;
      counts_.checks += model_.expect.state.inCheck;
      counts_.mates += model_.expect.state.checkmate;
      break;
    }
    case Choice::Selected: break;
  }
}

void Driver::EndRun(int exitCode) {
  phase_ = Phase::Ending;
  expectedExit_ = exitCode;
  plan_inputs_.clear();
}

// In the last game, now and then: the window closed (or the session ending) in the middle of
// whatever the program does ends it as the break key does.
bool Driver::MaybeCloseFromOutside(const std::string& where) {
  if (gamesPlayed_ < plan_.games || !chance_.Percent(5)) return false;
  Log("close request " + where);
  EndRun(255);
  CloseRequested();
  ++counts_.closeRequests;
  return true;
}

// ---- Plans ----

Move Driver::ChooseMove(const std::vector<Move>& moves) {
  if (chance_.Percent(35)) return chance_.Pick(moves);
  auto score = [](const Move& m) {
    return (m.mates ? 1000 : 0) + (m.promotion ? 300 : 0) + (m.castling ? 200 : 0) +
           (m.givesCheck ? 40 : 0) + 10 * PieceValue(m.captured) + (std::abs(m.piece) == 1 ? 5 : 0);
  };
  int best = -1;
  for (const Move& m : moves) best = std::max(best, score(m));
  std::vector<Move> top;
  for (const Move& m : moves)
    if (score(m) == best) top.push_back(m);
  return chance_.Pick(top);
}

void Driver::PlanMove(const std::vector<Move>& moves) {
  const GameSnapshot& s = model_.expect.state;
  if (s.pieceSelected) {
    // Carry on with the selected piece when it can move, else put it down first.
    std::vector<Move> own;
    for (const Move& m : moves)
      if (m.from == s.from) own.push_back(m);
    if (own.empty() || chance_.Percent(20)) {
      PlanChoice(s.from);
      return;
    }
    PlanChoice(chance_.Pick(own).to);
    return;
  }
  Move m = ChooseMove(moves);
  if (!book_.empty()) {
    const std::array<int, 4> next = book_.front();
    book_.pop_front();
    bool found = false;
    for (const Move& legal : moves) {
      if (legal.from == Square{next[0], next[1]} && legal.to == Square{next[2], next[3]}) {
        m = legal;
        found = true;
      }
    }
    if (!found) book_.clear();  // the game has left the opening
  }
  PlanChoice(m.from);
  if (chance_.Percent(15)) {
    const auto [x, y] = PointOffToolbar(true);
    plan_inputs_.push_back(MoveInput(x, y));
  }
  PlanChoice(m.to);
}

// A choice of a square by Enter after cursor keys, or by a click with either button.
void Driver::PlanChoice(Square square) {
  if (chance_.Percent(45)) {
    PlanCursorPath(square);
    plan_inputs_.push_back(KeyInput("Enter"));
  } else {
    const int x = 40 * square.col + chance_.Between(0, 39),
              y = 410 - 40 * square.row + chance_.Between(0, 39);
    plan_inputs_.push_back(ClickInput(x, y, chance_.Below(2)));
  }
}

// Cursor keys that bring the cursor from where it will be to `to`, with now and then a key
// that does not help (an extended key without a move, or a step aside).
void Driver::PlanCursorPath(Square to) {
  Square at = model_.expect.state.cursor;
  for (const Input& in : plan_inputs_) {
    if (in.kind == Input::Kind::Click && InBoard(in.x, in.y)) at = SquareAt(in.x, in.y);
    if (in.kind == Input::Kind::Key) {
      BiosKey code;
      if (Translate(in.key, code) && code.character == 0) at = CursorAfterKey(at, code.scanCode);
    }
  }
  for (int steps = 0; at != to && steps < 40; ++steps) {
    std::string key;
    if (chance_.Percent(8)) {
      static const std::vector<std::string> kAside{"F2",  "F5",   "F10",  "KP5", "Home",
                                                   "End", "PgUp", "PgDn", "Up",  "Left"};
      key = chance_.Pick(kAside);
    } else {
      const int dc = to.col - at.col, dr = to.row - at.row;
      // Straight steps take the shorter way round the board's edge.
      const int wrapDc = ((dc % 8) + 8 + 3) % 8 - 3, wrapDr = ((dr % 8) + 8 + 3) % 8 - 3;
      std::vector<std::string> options;
      if (dc != 0 && dr != 0) options.push_back(KeyOnBoard(dc > 0 ? 1 : -1, dr > 0 ? 1 : -1));
      if (wrapDc != 0) options.push_back(KeyOnBoard(wrapDc > 0 ? 1 : -1, 0));
      if (wrapDr != 0) options.push_back(KeyOnBoard(0, wrapDr > 0 ? 1 : -1));
      key = chance_.Pick(options);
    }
    BiosKey code;
    if (Translate(key, code) && code.character == 0) at = CursorAfterKey(at, code.scanCode);
    plan_inputs_.push_back(KeyInput(key));
  }
}

// The key for a step: the cursor block's keys, or the keypad's while Num Lock is off.
std::string Driver::KeyOnBoard(int dc, int dr) {
  struct Named {
    int dc, dr;
    const char* block;
    const char* keypad;
  };
  constexpr Named kKeys[] = {{0, 1, "Up", "KP8"},    {0, -1, "Down", "KP2"}, {1, 0, "Right", "KP6"},
                             {-1, 0, "Left", "KP4"}, {-1, 1, "Home", "KP7"}, {-1, -1, "End", "KP1"},
                             {1, 1, "PgUp", "KP9"},  {1, -1, "PgDn", "KP3"}};
  const bool keypadMoves = plan_.numLockOn;  // the start-up turns the host's Num Lock around
  for (const Named& k : kKeys)
    if (k.dc == dc && k.dr == dr) return keypadMoves && chance_.Percent(40) ? k.keypad : k.block;
  return "Up";
}

void Driver::PlanRefusedFirstChoice() {
  const GameSnapshot& s = model_.expect.state;
  if (s.pieceSelected) {
    PlanChoice(s.from);
    return;
  }
  std::vector<Square> squares;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r)
      if (!OwnPiece(At(s.board, {c, r}), s.side)) squares.push_back({c, r});
  PlanChoice(chance_.Pick(squares));
}

// A piece, then a square it may not go to: one it cannot reach, or one that would leave its
// king attacked (preferred when there is one).
void Driver::PlanRefusedTarget() {
  const GameSnapshot& s = model_.expect.state;
  std::vector<Square> own;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r)
      if (OwnPiece(At(s.board, {c, r}), s.side)) own.push_back({c, r});
  const Square from = s.pieceSelected ? s.from : chance_.Pick(own);
  std::vector<Square> targets = SelfCheckTargets(from);
  if (targets.empty() || chance_.Percent(40)) targets = RefusedTargets(from);
  if (targets.empty()) return PlanMove(LegalMoves());
  if (!s.pieceSelected) PlanChoice(from);
  PlanChoice(chance_.Pick(targets));
}

void Driver::PlanCancel() {
  const GameSnapshot& s = model_.expect.state;
  if (s.pieceSelected) {
    PlanChoice(s.from);
    return;
  }
  std::vector<Square> own;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 8; ++r)
      if (OwnPiece(At(s.board, {c, r}), s.side)) own.push_back({c, r});
  const Square square = chance_.Pick(own);
  PlanChoice(square);
  PlanChoice(square);
}

void Driver::PlanUndo() {
  if (chance_.Percent(70)) {
    plan_inputs_.push_back(KeyInput("Ctrl-Z"));
  } else {
    plan_inputs_.push_back(ToolbarInput(1, true));
  }
}

void Driver::PlanNewGame() {
  if (chance_.Percent(70)) {
    plan_inputs_.push_back(KeyInput("Ctrl-N"));
  } else {
    plan_inputs_.push_back(ToolbarInput(0, true));
  }
}

// Keys the main loop reads and does nothing with (beyond redrawing the cursor frame).
void Driver::PlanNoise() {
  static const std::vector<std::string> kKeys{"a",      "Z",      "5",   "Space", "Backspace",
                                              "F2",     "F9",     "F10", "KP5",   "Ctrl-A",
                                              "Ctrl-C", "Ctrl-Q", "#",   "~",     "\xC3\xB1"};
  plan_inputs_.push_back(KeyInput(chance_.Pick(kKeys)));
}

void Driver::PlanQuit() {
  switch (chance_.Weighted({55, 30, 15})) {
    case 0: plan_inputs_.push_back(KeyInput("Esc")); break;
    case 1: plan_inputs_.push_back(ToolbarInput(3, true)); break;
    default: plan_inputs_.push_back(KeyInput("Ctrl-Break")); break;
  }
}

// A game begins: at the start of the run or by a new game.
void Driver::StartGame() {
  ++counts_.games;
  ++gamesPlayed_;
  gamePlies_ = 0;
  gameCap_ = chance_.Between(40, 300);
  book_.clear();
  if (chance_.Percent(40)) {
    const BookLine& line = kBook[chance_.Below(static_cast<int>(std::size(kBook)))];
    book_.assign(line.moves.begin(), line.moves.end());
  }
}

void Driver::EndGame() {
  if (gamesPlayed_ >= plan_.games) {
    gamesPlayed_ = plan_.games + 1;
    PlanQuit();
  } else {
    PlanNewGame();
  }
}

// ---- The promotion dialog ----

void Driver::BeginPromotion(const Move& m) {
  promotion_ = m;
  candidate_ = 1;
  dialogInputs_.clear();
  dialogPrompt_ = "Corona " + DescriptionOf(m.piece, m.from, m.to) + ", elija una pieza...";
  phase_ = Phase::Promotion;
}

// The inputs that choose a piece: keys (with keys the dialog ignores) and Enter, a double
// click, or a click and Enter; single clicks anywhere in between.
void Driver::PlanDialog() {
  const int target = chance_.Weighted({15, 20, 20, 45}) + 1;
  auto bandX = [this](int i) { return 240 + 40 * (i - 1) + chance_.Between(0, 39); };
  const int method = chance_.Weighted({35, 45, 20});
  for (int n = chance_.Between(0, 2); n > 0; --n) {
    if (method == 0 || chance_.Percent(50)) {
      static const std::vector<std::string> kIgnored{"Up", "Down", "Esc",    "a",  "Space",
                                                     "F2", "Home", "Ctrl-Z", "KP5"};
      dialogInputs_.push_back({DialogInput::Kind::Key, chance_.Pick(kIgnored)});
    } else {
      // Clicks outside the four bands, or with the middle button, choose nothing.
      const bool middle = chance_.Percent(30);
      int x = middle ? bandX(chance_.Between(1, 4))
                     : (chance_.Percent(50) ? chance_.Between(0, 239) : chance_.Between(400, 639));
      int y = chance_.Between(0, 479);
      const int button = middle ? 2 : chance_.Below(2);
      if (!middle) MaybeOnAButton(x, y);
      dialogInputs_.push_back({DialogInput::Kind::Click, {}, x, y, button});
    }
  }
  if (method == 0) {
    int at = candidate_;
    const bool right = chance_.Percent(50);
    while (at != target) {
      dialogInputs_.push_back({DialogInput::Kind::Key, right ? "Right" : "Left"});
      at = right ? (at == 4 ? 1 : at + 1) : (at == 1 ? 4 : at - 1);
    }
    dialogInputs_.push_back({DialogInput::Kind::Key, "Enter"});
  } else if (method == 1) {
    dialogInputs_.push_back({DialogInput::Kind::DoubleClick,
                             {},
                             bandX(target),
                             chance_.Between(0, 479),
                             chance_.Below(2)});
  } else {
    dialogInputs_.push_back(
        {DialogInput::Kind::Click, {}, bandX(target), chance_.Between(0, 479), chance_.Below(2)});
    dialogInputs_.push_back({DialogInput::Kind::Key, "Enter"});
  }
}

// ---- The about box and the toolbar ----

void Driver::BeginAbout() {
  phase_ = Phase::About;
  aboutLooks_ = chance_.Between(1, 3);
  model_.expect.clicksOnly = true;
  ++counts_.aboutBoxes;
}

void Driver::BeginHover(int button, bool mustClick, bool fromAnotherButton) {
  button_ = button;
  mustClick_ = mustClick;
  tipSeen_ = false;
  waitsForTick_ = 0;
  PointInButton(button);
  Log("pointer to button " + std::to_string(button + 1) + " at " + std::to_string(pointerX_) + "," +
      std::to_string(pointerY_));
  MousePointerMoved(pointerX_, pointerY_);
  phase_ = Phase::Hover;
  // Before the tip, while it waits, or once it shows. Coming from another button, the tick may
  // still be waiting to show that one's tip (and would take a press as meant for it): the next
  // look comes once that wait is over.
  const bool early = !fromAnotherButton && chance_.Percent(25);
  Next(early ? chance_.Between(5, 330) : chance_.Between(420, 1500), &Driver::HoverStep);
}

// ---- Keys and the pointer ----

ScriptKey Driver::KeyByName(const std::string& name) {
  ScriptKey key;
  if (!ScriptKeyByName(name, key)) Fail("the soak named an unknown key " + name);
  return key;
}

bool Driver::Translate(const std::string& name, BiosKey& out) {
  const ScriptKey key = KeyByName(name);
  if (key.breakKey) return false;
  const uint8_t flags = plan_.numLockOn ? 0 : kNumLockFlag;  // turned around by the start-up
  return TranslateKey(key.key, flags, out);
}

void Driver::PressKey(const std::string& name) {
  const ScriptKey key = KeyByName(name);
  if (key.breakKey) {
    BreakPressed();
    return;
  }
  KeyWentDown(key.key);
  KeyWentUp(key.key.scanCode);
}

// As a host gives a click: the pointer moves, then the press and release follow as an input
// of their own.
void Driver::ClickAt(int x, int y, int button) {
  MousePointerMoved(x, y);
  Later(0, [button] {
    MouseButtonChanged(button, true);
    MouseButtonChanged(button, false);
  });
}

// A point of a button away from where the pointer was when a key was last seen down (the tick
// stays quiet until the pointer has moved in both directions from there).
void Driver::PointInButton(int button) {
  do {
    pointerX_ = chance_.Between(kButtonX[button], kButtonX[button] + 22);
    pointerY_ = chance_.Between(kButtonY, kButtonY + 21);
  } while (pointerX_ == keyPointerX || pointerY_ == keyPointerY);
}

// Now and then a click in the promotion dialog lands on a toolbar button: once the dialog is
// gone, the main loop finds the pointer there. (The about box keeps the pointer in its range.)
void Driver::MaybeOnAButton(int& x, int& y) {
  if (!aim_.Percent(15)) return;
  const int button = aim_.Below(4);
  x = aim_.Between(kButtonX[button], kButtonX[button] + 22);
  y = aim_.Between(kButtonY, kButtonY + 21);
}

// A point outside the toolbar area: on the board, or anywhere else on the screen.
std::pair<int, int> Driver::PointOffToolbar(bool onBoard) {
  if (onBoard) return {chance_.Between(40, 359), chance_.Between(90, 409)};
  for (;;) {
    const int x = chance_.Between(0, 639), y = chance_.Between(0, 479);
    if (!InToolbarArea(x, y) && !InBoard(x, y)) return {x, y};
  }
}

}  // namespace

void PlaySoakRun(const RunPlan& plan, SoakCounts& counts, std::vector<uint8_t>& staticScreen,
                 std::deque<std::string>& lastInputs, std::atomic<long>& progress) {
  Driver driver(plan, counts, staticScreen, lastInputs, progress);
  driver.Play();
}
