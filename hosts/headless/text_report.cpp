// The report of the standing texts.
#include "hosts/headless/text_report.h"

#include <cmath>

#include "platform/graph.h"

void WriteTextReport(std::ostream& out, double now_ms, const std::vector<ScreenText>& texts) {
  out << "texts at " << std::llround(now_ms) << " ms\n";
  for (const ScreenText& t : texts) {
    // The cast prints the colour as a number whatever its type. With the text last, spaces inside
    // it cannot be taken for field separators.
    out << t.left << ' ' << t.top << ' ' << t.right << ' ' << t.bottom << ' '
        << static_cast<int>(t.colour) << ' ' << (t.font == SmallFont ? "small" : "default") << ' '
        << t.charSize << ' ' << t.utf8 << '\n';
  }
}
