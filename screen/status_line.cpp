// The status bar at the bottom of the main window.
#include "screen/status_line.h"

#include "common/short_string.h"
#include "platform/graph.h"
#include "toolkit/settings.h"

String statusLineText;

void ResetScreenVariables() { statusLineText = ""; }

void SetStatusText(std::string_view text) {
  const String next = text;  // text may be statusLineText itself
  SetTextJustify(LeftText, TopText);
  SetTextStyle(SmallFont, HorizDir, 4);
  // Writing the old text again in the bar's light grey rubs it out.
  SetColor(7);
  OutTextXY(15, maxY - 20, statusLineText);
  statusLineText = next;
  SetColor(0);
  OutTextXY(15, maxY - 20, statusLineText);
}
