// The main loop: one key, or else the mouse and a waiting toolbar command, per pass.
#include "shell/main_loop.h"

#include "common/helpers.h"
#include "devices/cursor_shapes.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "game/board_layout.h"
#include "game/notation.h"
#include "game/play.h"
#include "game/state.h"
#include "game/tones.h"
#include "platform/keyboard.h"
#include "screen/about_box.h"
#include "toolbar/button_list.h"
#include "toolbar/toolbar_tick.h"
#include "toolkit/settings.h"

namespace {

// The loop's scratch: the key code read in this pass, the mouse press test of this pass.
uint8_t lastKey = 0;
bool clicked = false;

// The toolbar area, both bounds inclusive.
constexpr int kToolbarLeft = 15, kToolbarTop = 24, kToolbarRight = 126, kToolbarBottom = 46;

enum ToolbarCommand : uint8_t { kNoCommand = 0, kNewGame = 1, kUndo = 2, kAbout = 3, kQuit = 4 };

// The buttons' actions run inside the tick routine: they only leave a command for the loop.
void RequestNewGame() { pendingCommand = kNewGame; }
void RequestUndo() { pendingCommand = kUndo; }
void RequestAbout() { pendingCommand = kAbout; }
void RequestQuit() { pendingCommand = kQuit; }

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

// Extended keys that move the cursor. The straight keys wrap around the board edge; the
// diagonal ones (the keypad's corners) do nothing when the step would leave the board.
struct CursorStep {
  uint8_t code;
  int8_t columnStep;
  int8_t rowStep;
  bool wraps;
};
const CursorStep CursorSteps[] = {
    {scan::Up, 0, +1, true},     {scan::Down, 0, -1, true},   {scan::Right, +1, 0, true},
    {scan::Left, -1, 0, true},   {scan::Home, -1, +1, false}, {scan::End, -1, -1, false},
    {scan::PgUp, +1, +1, false}, {scan::PgDn, +1, -1, false},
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

// The tick routine is installed and removed only when the watch state changes.
void SetToolbarWatch(bool on) {
  if (on != game.toolbarWatch) WatchToolbar(on);
  game.toolbarWatch = on;
}

void ChooseSquare() {
  if (game.pieceSelected) {
    // The move may open the promotion dialog: no tick routine may take its clicks. The next
    // pass installs it again where the pointer asks for it.
    SetToolbarWatch(false);
    ChooseTarget();
  } else {
    SelectPiece();
  }
}

void HandleExtendedKey() {
  lastKey = ReadKeyCode();
  if (lastKey == scan::F1) {
    SetToolbarWatch(false);  // as before a toolbar command: the box's clicks are its own
    ShowAboutBox();
  }
  SetPointerVisible(false);
  EraseCursorFrame();
  MoveCursor(lastKey);
  DrawCursorFrame(CursorColour);
  SetPointerVisible(true);
}

void HandleKey() {
  lastKey = UpperCase(ReadKeyCode());
  if (lastKey == 0) {
    HandleExtendedKey();
    return;
  }
  switch (lastKey) {
    case ascii::Enter: ChooseSquare(); break;
    case ascii::CtrlN: NewGameCommand(); break;
    case ascii::CtrlZ:
      if (game.undoAvailable) {
        UndoLastMove();
      } else {
        Sound(kRefusedTone);
      }
      break;
    case ascii::Esc: game.quitRequested = true; break;
    default: break;
  }
}

bool InBoardArea(int x, int y) {
  return BoardLeft <= x && x <= BoardRight && BoardTop <= y && y <= BoardBottom;
}
bool InToolbarArea(int x, int y) {
  return kToolbarLeft <= x && x <= kToolbarRight && kToolbarTop <= y && y <= kToolbarBottom;
}

// The point lies in the board area, so its square is on the board.
void ClickOnBoard(int x, int y) {
  EraseCursorFrame();
  game.cursorCol = static_cast<int16_t>(ColumnAt(x));
  game.cursorRow = static_cast<int16_t>(RowAt(y));
  ChooseSquare();
  DrawCursorFrame(CursorColour);
}

void HandleMouse() {
  ReadMouse();
  clicked = MousePressed();
  const int x = MouseState.mouseX, y = MouseState.mouseY;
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

void CreateToolbarButtons() {
  toolBar.Init();
  for (const ToolbarButtonEntry& entry : ToolbarButtons) {
    toolBar.Insert(entry.caption, entry.x, entry.y, entry.action, toolBar.count + 1);
  }
}

}  // namespace

void ResetMainLoopVariables() {
  lastKey = 0;
  clicked = false;
}

void RunMainLoop() {
  CreateToolbarButtons();
  game.toolbarWatch = false;
  do { RunPass(); } while (!game.quitRequested);
  SetToolbarWatch(false);
}
