// The about box with the credits picture and the typed credit lines.
#pragma once

#include "common/short_string.h"

extern const ShortString<36> CreditLines[4];

void ShowAboutBox();
