// The page's form of the standing texts.
#include "hosts/web/web_texts.h"

std::string EncodeScreenTexts(const std::vector<ScreenText>& texts) {
  std::string out;
  for (const ScreenText& t : texts) {
    for (const int number : {t.left, t.top, t.right, t.bottom, t.baseline, int{t.colour}}) {
      out += std::to_string(number);
      out += ' ';
    }
    // The text goes last, after six space-ended numbers, so that spaces inside it cannot be taken
    // for separators.
    out += t.utf8;
    out += '\n';
  }
  return out;
}
