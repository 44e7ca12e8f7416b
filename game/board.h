// The piece pictures, the board on the screen, the square cursor, the set-up and new game.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/state.h"

void LoadPieceImages(std::string_view name, uint8_t* store);
void DrawPieceImage(int16_t code, int x, int y);
void PutPiece(int16_t column, int16_t row, int16_t code);
void DrawCursorFrame(uint8_t colour);
void EraseCursorFrame();
uint8_t SquareColour(int16_t column, int16_t row);
void DrawDarkSquares();
void SetUpNewGame();
void NewGameCommand();
