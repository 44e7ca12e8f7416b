// Start-up before the first screen, and the orderly way out to the text screen.
#include "shell/startup.h"

#include "devices/mouse.h"
#include "devices/video.h"
#include "game/board.h"
#include "game/state.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "screen/main_screen.h"
#include "screen/messages.h"
#include "screen/status_line.h"
#include "toolkit/graphics_start.h"

namespace {

constexpr int kProcessor386 = 2;
constexpr uint8_t kTextMode = 3;

const char* const ProcessorMessage = "Necesita un procesador 386 o superior.";
const char* const StartingText = "Iniciando juego, espere un momento...";
const char* const CreditLine = "Quadrivo, ajedrez para dos jugadores, por el equipo de Quadrivo.";
const char* const MakerLine = "Taller de Juegos Quadrivo, 2026.";

}  // namespace

void StartGraphicsAndPieces() {
  StartGraphics(VGA, VGAHi, "");
  SetStartPalette();
  PieceImages = static_cast<uint8_t*>(TakeBlock(kPieceImageBytes));
  LoadPieceImages(PieceFile, PieceImages);
}

void StartUp() {
  if (ProcessorClass() < kProcessor386) {
    // Still in text mode: nothing has been started that needs undoing.
    ConsoleWriteLine(ProcessorMessage);
    EndProgram(0);
  }
  StartGraphicsAndPieces();
  game.quitRequested = false;
  SetKeyboardFlags(ReadKeyboardFlags() ^ kNumLockFlag);
  // Reset again now that the graphics mode is on, so positions come in its pixels.
  MouseReset();
  mouseTextMode = false;
  SetStatusText(StartingText);
  DrawMainScreen();
  SetPointerVisible(true);  // hidden since the reset; shown with the finished screen
  ShowTurnMessage();
}

void ShutDown() {
  SetKeyboardFlags(ReadKeyboardFlags() | kNumLockFlag);
  SetPointerVisible(false);
  ReturnBlock(PieceImages, kPieceImageBytes);
  PieceImages = nullptr;
  FadeOut(20, 15);
  SetVideoMode(kTextMode);
  ConsoleWriteLine();
  ConsoleWriteLine(CreditLine);
  ConsoleWriteLine();
  ConsoleWriteLine(MakerLine);
}
