// The main loop: one key, or else the mouse and a waiting toolbar command, per pass.
#include "shell/main_loop.h"

#include "common/helpers.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "game/notation.h"
#include "game/play.h"
#include "game/state.h"
#include "platform/keyboard.h"
#include "screen/about_box.h"
#include "toolbar/button_list.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/settings.h"

uint8_t lastKey = 0;
bool clicked = false;

namespace {

enum ToolbarCommand : uint8_t { kNoCommand = 0, kNewGame = 1, kUndo = 2, kAbout = 3, kQuit = 4 };

struct ToolbarButtonEntry {
  const char* caption;
  uint16_t x;
  uint16_t y;
  void (*action)();
};
const ToolbarButtonEntry ToolbarButtons[] = {
    {" Nuevo ", 15, 24, RequestNewGame},
    {" Deshacer ", 38, 24, RequestUndo},
    {" Acerca de... ", 61, 24, RequestAbout},
    {" Salir ", 84, 24, RequestQuit},
};

constexpr uint8_t kKeyEnter = 13, kKeyCtrlN = 14, kKeyCtrlZ = 26, kKeyEsc = 27;
constexpr uint8_t kKeyF1 = 59;
constexpr uint8_t kCursorFrameColour = 12;

// Extended keys that move the cursor. The straight keys wrap around the board edge; the
// diagonal ones (the keypad's corners) do nothing when the step would leave the board.
struct CursorStep {
  uint8_t code;
  int8_t columnStep;
  int8_t rowStep;
  bool wraps;
};
const CursorStep CursorSteps[] = {
    {72, 0, +1, true},   {80, 0, -1, true},   {77, +1, 0, true},   {75, -1, 0, true},
    {71, -1, +1, false}, {79, -1, -1, false}, {73, +1, +1, false}, {81, +1, -1, false},
};

int16_t Wrap(int value) { return static_cast<int16_t>((value - 1 + 8) % 8 + 1); }
bool OnBoard(int value) { return value >= 1 && value <= 8; }

void MoveCursor(uint8_t code) {
  for (const CursorStep& step : CursorSteps) {
    if (step.code != code) continue;
    int column = game.cursorCol + step.columnStep;
    int row = game.cursorRow + step.rowStep;
    if (step.wraps) {
      game.cursorCol = Wrap(column);
      game.cursorRow = Wrap(row);
    } else if (OnBoard(column) && OnBoard(row)) {
      game.cursorCol = static_cast<int16_t>(column);
      game.cursorRow = static_cast<int16_t>(row);
    }
    return;
  }
}

void ChooseSquare() {
  if (game.pieceSelected) {
    ChooseTarget();
  } else {
    SelectPiece();
  }
}

void HandleExtendedKey() {
  lastKey = ReadKeyCode();
  if (lastKey == kKeyF1) ShowAboutBox();
  SetPointerVisible(false);
  EraseCursorFrame();
  MoveCursor(lastKey);
  DrawCursorFrame(kCursorFrameColour);
  SetPointerVisible(true);
}

void HandleKey() {
  lastKey = UpperCase(ReadKeyCode());
  if (lastKey == 0) {
    HandleExtendedKey();
    return;
  }
  switch (lastKey) {
    case kKeyEnter: ChooseSquare(); break;
    case kKeyCtrlN: NewGameCommand(); break;
    case kKeyCtrlZ:
      if (game.undoAvailable) {
        UndoLastMove();
      } else {
        Beep(400, 80);
      }
      break;
    case kKeyEsc: game.quitRequested = true; break;
    default: break;
  }
}

bool InBoardArea(unsigned x, unsigned y) {
  return kBoardLeft <= x && x <= kBoardRight && kBoardTop <= y && y <= kBoardBottom;
}
bool InToolbarArea(unsigned x, unsigned y) {
  return kToolbarLeft <= x && x <= kToolbarRight && kToolbarTop <= y && y <= kToolbarBottom;
}

// The tick routine is installed and removed only when the watch state changes.
void SetToolbarWatch(bool on) {
  if (on != game.toolbarWatch) WatchToolbar(on);
  game.toolbarWatch = on;
}

void ClickOnBoard(unsigned x, unsigned y) {
  EraseCursorFrame();
  game.cursorCol = static_cast<int16_t>((x - kBoardLeft) / 40 + 1);
  game.cursorRow = static_cast<int16_t>(8 - (y - kBoardTop) / 40);
  ChooseSquare();
  DrawCursorFrame(kCursorFrameColour);
}

void HandleMouse() {
  ReadMouse();
  clicked = MousePressed();
  unsigned x = MouseState.mouseX, y = MouseState.mouseY;
  if (InBoardArea(x, y)) {
    SetPointerShape(HandCursor);
    SetPointerVisible(true);
    if (clicked) ClickOnBoard(x, y);
  } else {
    SetPointerShape(ArrowCursor);
    SetPointerVisible(true);
    SetToolbarWatch(InToolbarArea(x, y));
  }
}

uint8_t TakePendingCommand() {
  // The tick routine runs only at the virtual PC's poll points, that is inside a call into
  // it. There is none between this read and this clear, so the pair cannot be interrupted
  // and a command stored by a button is taken exactly once.
  uint8_t command = pendingCommand;
  pendingCommand = kNoCommand;
  return command;
}

void CarryOutToolbarCommand() {
  uint8_t command = TakePendingCommand();
  if (command < kNewGame || command > kQuit) return;
  SetToolbarWatch(false);
  switch (command) {
    case kNewGame: NewGameCommand(); break;
    case kUndo:
      if (game.undoAvailable) UndoLastMove();
      break;
    case kAbout: ShowAboutBox(); break;
    case kQuit: game.quitRequested = true; break;
  }
}

void RunPass() {
  if (KeyWaiting()) {
    HandleKey();
    return;
  }
  HandleMouse();
  CarryOutToolbarCommand();
}

}  // namespace

void RequestNewGame() { pendingCommand = kNewGame; }
void RequestUndo() { pendingCommand = kUndo; }
void RequestAbout() { pendingCommand = kAbout; }
void RequestQuit() { pendingCommand = kQuit; }

void CreateToolbarButtons() {
  toolBar.Init();
  for (const ToolbarButtonEntry& entry : ToolbarButtons) {
    toolBar.Insert(entry.caption, entry.x, entry.y, entry.action, toolBar.count + 1);
  }
}

void RunMainLoop() {
  CreateToolbarButtons();
  game.toolbarWatch = false;
  do { RunPass(); } while (!game.quitRequested);
  SetToolbarWatch(false);
}
