// The main loop: keys, clicks and toolbar commands turned into game actions.
#pragma once

#include <cstdint>

// BoardArea and ToolbarArea, both bounds inclusive.
constexpr int kBoardLeft = 40, kBoardTop = 90, kBoardRight = 359, kBoardBottom = 409;
constexpr int kToolbarLeft = 15, kToolbarTop = 24, kToolbarRight = 126, kToolbarBottom = 46;

// The loop's scratch: the key code read in this pass, the mouse press test of this pass.
extern uint8_t lastKey;
extern bool clicked;

void RunMainLoop();
void CreateToolbarButtons();
void RequestNewGame();
void RequestUndo();
void RequestAbout();
void RequestQuit();
