// Writes a screenshot of sample texts in both fonts at the sizes the game uses, to look at.
//   font_sample OUT.png
#include <iostream>
#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_writer.h"
#include "platform/pc/graph.h"
#include "platform/pc/machine.h"

// Draws sample texts on one 640 x 480 screen of the headless host and saves it as a PNG only at
// the end, so a failed start leaves no picture. The exit code is 2 for a wrong argument count, 1
// when the graphics or the PNG fails, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: font_sample OUT.png\n";
    return 2;
  }
  HeadlessHost host;
  ResetMachine(host, MachineOptions{QUADRIVO_LIBRARY_DIR});
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  if (const int result = GraphResult(); result != grOk) {
    std::cerr << "InitGraph: " << result << "\n";
    return 1;
  }
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 639, 479);
  SetColor(0);
  // Codes 32 to 126 in order, so the cut at 48 below ends the first line at 'O' (79) and starts
  // the second at 'P' (80).
  const std::string ascii1 =
      " !\"#$%&'()*+,-./"
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  // Bytes from 0x80 up are CP437 codes: 0xA8 and 0xAD are the inverted question and exclamation
  // marks.
  const std::string spanish =
      "Juegan las fichas Blancas. Comienza partida, \xA8Jaque? \xADMate! "
      "\xA0\x82\xA1\xA2\xA3 \xA4\xA5 \x81\x9A \x90 \x87\x80 "
      "\x83\x84\x85\x88\x89\x8A\x8B\x8C\x8D\x93\x94\x95\x96\x97\x98\x8E\x99";
  int y = 4;
  SetTextJustify(LeftText, TopText);
  for (int size : {1, 4, 5, 6}) {
    SetTextStyle(SmallFont, HorizDir, size);
    OutTextXY(4, y, ascii1.substr(0, 48));
    // Measured after the style is set, so the step follows the size: 7 + 8 = 15 pixels at size 4.
    y += TextHeight("M") + 8;
    OutTextXY(4, y, ascii1.substr(48));
    y += TextHeight("M") + 8;
    OutTextXY(4, y, spanish);
    y += TextHeight("M") + 12;
  }
  // The main screen's texts at their places.
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(LeftText, BottomText);
  OutTextXY(415, 300, "Jug    Blancas       Negras");
  SetColor(15);
  Line(460, 302, 460, 306);
  Line(540, 302, 540, 306);
  SetColor(0);
  OutTextXY(420, 320, "0");
  OutTextXY(460, 320, "Pe2-e4");
  OutTextXY(540, 320, "Pd4xCe5");
  SetTextStyle(SmallFont, HorizDir, 6);
  OutTextXY(465, 350, "Jaque Mate...!");
  SetTextStyle(SmallFont, HorizDir, 5);
  OutTextXY(10, 350, "Estado de juego");
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  for (int row = 0; row < 8; ++row) {
    std::string line;
    // Row 7 holds codes 224 to 255; code 0 is replaced by a blank.
    for (int c = row * 32; c < row * 32 + 32; ++c) line += static_cast<char>(c == 0 ? ' ' : c);
    OutTextXY(4, 372 + row * 10, line);
  }
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(300, 380, "Quadrivo \x82\xA4");
  std::string error;
  if (!WritePng(argv[1], host.TakeScreenshot(), error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
