// The standing texts in the form the page reads them.
#include "hosts/web/web_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(WebTexts, EachTextIsALineOfItsBoxBaselineColourAndText) {
  const std::vector<ScreenText> texts = {
      {"Turno :", 410, 118, 445, 125, 125, 0, 2, 4},
      {"Ganan las Negras.", 466, 390, 560, 399, 397, 15, 2, 4},
  };
  EXPECT_EQ(EncodeScreenTexts(texts),
            "410 118 445 125 125 0 Turno :\n466 390 560 399 397 15 Ganan las Negras.\n");
  EXPECT_EQ(EncodeScreenTexts({}), "");
}

}  // namespace
