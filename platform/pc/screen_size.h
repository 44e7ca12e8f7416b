// The graphics mode's screen: 640 x 480 pixels.
#pragma once

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
