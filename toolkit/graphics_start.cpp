// Switching to the 640 x 480 graphics mode, asking on the text screen for the driver's
// directory for as long as the driver is not found there.
#include "toolkit/graphics_start.h"

#include <string>

#include "common/helpers.h"
#include "common/short_string.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "toolkit/settings.h"

void StartGraphics(int16_t driver, int16_t mode, std::string_view path) {
  // Console output always goes through the video BIOS here, so the messages below show in
  // text and graphics mode alike.
  ShortString<80> driverPath = path;
  for (;;) {
    // The library may change the values it is handed: give it fresh copies each time.
    int graphDriver = driver;
    int graphMode = mode;
    InitGraph(graphDriver, graphMode, driverPath);
    int code = GraphResult();
    if (code == grOk) break;

    ConsoleWriteLine(
        "Error Gr\xA0"
        "fico: Archivos *.BGI o *.CHR no encontrados");  // Gráfico
    if (code != grFileNotFound) {
      ConsoleWriteLine(Concat({"Error ", IntToText(code)}));
      EndProgram(1);
    }
    ConsoleWrite("Directorio *.BGI o <Ctrl-C> para salir: ");
    std::string answer = ConsoleReadLine();  // the break key ends the program here
    driverPath = std::string_view(answer);   // longer answers are cut to 80 characters
    ConsoleWriteLine();
  }
  maxY = static_cast<int16_t>(GetMaxY());
}
