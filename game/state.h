// The game's data: the board and its maps, the game-wide variables, the constant tables and
// the image store of the piece pictures.
#pragma once

#include <array>
#include <cstdint>

#include "common/short_string.h"
#include "game/pieces.h"

using Side = uint8_t;  // 0 white, 1 black

// An 8 x 8 array of bytes indexed [column 1..8][row 1..8], stored column after column.
template <typename T>
struct SquareArray {
  struct Column {
    T* cells;
    T& operator[](int row) const { return cells[row - 1]; }
  };
  struct ConstColumn {
    const T* cells;
    const T& operator[](int row) const { return cells[row - 1]; }
  };
  Column operator[](int column) { return Column{cells.data() + (column - 1) * 8}; }
  ConstColumn operator[](int column) const { return ConstColumn{cells.data() + (column - 1) * 8}; }

  std::array<T, 64> cells{};
};

extern SquareArray<PieceCode> Board;
extern SquareArray<PieceCode> BoardBackup;
extern SquareArray<uint8_t> TargetMap;
extern SquareArray<uint8_t> MovedMap;

struct GameState {
  PieceCode selectedPiece = 0;
  PieceCode castlingRook = 0;
  int16_t fromCol = 0, fromRow = 0;
  int16_t cursorCol = 0, cursorRow = 0;
  Side sideToMove = 0;
  uint8_t moveNumber = 0;  // counts modulo 256
  bool pieceSelected = false;
  bool quitRequested = false;
  bool toolbarWatch = false;
  bool inCheck = false;
  bool checkmate = false;
  bool undoAvailable = false;
  bool castledShort = false, castledLong = false;
  ShortString<10> lastMove;
  String statusText;
};
extern GameState game;

// Scratch shared by several routines (see the routines that use them).
extern bool savedCheck;
extern int16_t loopI, loopJ;

extern const int8_t SideSign[2];
extern const ShortString<8> SideNames[2];
extern const ShortString<8> PieceNames[13];  // indexed by code + 6
inline const ShortString<8>& PieceName(int code) { return PieceNames[code + King]; }
// The piece's letter in move texts: P T C A D R, a blank for 0.
inline char PieceLetter(int code) { return PieceName(code)[1]; }

constexpr int kPieceImageBytes = 13069;
constexpr const char* PieceFile = "quadrivo.pie";
extern uint8_t* PieceImages;  // the image store, taken by start-up

// Every variable of the game back to zero, as at program start.
void ResetGameVariables();
