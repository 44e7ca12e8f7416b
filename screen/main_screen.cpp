// The main screen's fixed layout, drawn once at start-up, and the turn line of the status panel.
#include "screen/main_screen.h"

#include "common/helpers.h"
#include "game/board.h"
#include "game/board_layout.h"
#include "game/state.h"
#include "platform/graph.h"
#include "toolkit/bitmap.h"
#include "toolkit/frames.h"
#include "toolkit/settings.h"

namespace {

// The column letters under the board and the row digits beside it, engraved: black with a
// white edge above and to the left.
void DrawBoardLabels() {
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(CenterText, CenterText);
  for (int i = 0; i <= 7; ++i) {
    const char letter[2] = {static_cast<char>('A' + i), '\0'};
    const char digit[2] = {static_cast<char>('1' + i), '\0'};
    // Centred on the middle of column i + 1 and of row i + 1.
    const int x = SquareLeft(i + 1) + SquareSide / 2, y = SquareTop(i + 1) + SquareSide / 2;
    SetColor(15);
    OutTextXY(x, 418, letter);
    SetColor(0);
    OutTextXY(x + 1, 419, letter);
    SetColor(15);
    OutTextXY(30, y, digit);
    SetColor(0);
    OutTextXY(31, y + 1, digit);
  }
}

// The main window with its toolbar strip, the board surround, the board and the first game.
void DrawBoardSide() {
  windowIconName = "quadrivo.ico";
  panelColour = 3;
  DrawWindow(0, 0, 639, 479, true, true, "Quadrivo");
  DrawBitmap("quadrivo.bar", 5, 24, 7);
  SetFillStyle(SolidFill, 7);
  Bar(22, 77, 372, 427);
  DrawEtchedRect(22, 77, 372, 427);
  DrawSunkenPanel(37, 87, 362, 412, LightSquareColour);
  DrawBoardLabels();
  DrawDarkSquares();
  SetUpNewGame();
}

// The status window: turn line, move list header and frame, message box frame.
void DrawStatusPanel() {
  windowIconName = "";
  DrawWindowFrame(390, 77, 620, 427, false, "Estado de juego");
  DrawEtchedRect(395, 104, 615, 420);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, BottomText);
  SetColor(0);
  OutTextXY(410, 125, "Turno :");
  DrawTurnLine();
  DrawBevel(410, 360, 600, 410, 0, 15);
  DrawButtonFace(0, 410, 150, 440, 170, false, " ");
  DrawButtonFace(0, 440, 150, 520, 170, false, " ");
  DrawButtonFace(0, 520, 150, 600, 170, false, " ");
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, BottomText);
  SetColor(0);
  OutTextXY(415, 162, "Jug    Blancas       Negras");
  DrawTurnLine();
  DrawBevel(410, 170, 600, 345, 0, 15);
}

}  // namespace

void DrawMainScreen() {
  DrawBoardSide();
  DrawStatusPanel();
}

void DrawTurnLine() {
  SetLineStyle(SolidLn, 0, NormWidth);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, BottomText);
  const bool white = game.sideToMove == 0;
  DrawSunkenPanel(455, 113, 595, 132, white ? 15 : 0);
  SetColor(white ? 0 : 15);
  OutTextXY(460, 125, Concat({IntToText(game.moveNumber), "     ", SideNames[game.sideToMove]}));
}
