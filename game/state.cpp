// The game's data: the board and its maps, the game-wide variables and the constant tables.
#include "game/state.h"

SquareArray<PieceCode> Board;
SquareArray<PieceCode> BoardBackup;
SquareArray<uint8_t> TargetMap;
SquareArray<uint8_t> MovedMap;

GameState game;

bool savedCheck = false;
int16_t loopI = 0, loopJ = 0;

const int8_t SideSign[2] = {+1, -1};
const ShortString<8> SideNames[2] = {"Blancas", "Negras"};
const ShortString<8> PieceNames[13] = {
    "nRey",  "nDama",  "nAlfil",   "nCaballo", "nTorre", "nPeon",  // -6 .. -1
    "  ",                                                          // 0, an empty square
    "bPeon", "bTorre", "bCaballo", "bAlfil",   "bDama",  "bRey",   // 1 .. 6
};

uint8_t* PieceImages = nullptr;

void ResetGameVariables() {
  Board = {};
  BoardBackup = {};
  TargetMap = {};
  MovedMap = {};
  game = GameState{};
  savedCheck = false;
  loopI = 0;
  loopJ = 0;
  // The store itself belongs to the heap of the run that took it.
  PieceImages = nullptr;
}
