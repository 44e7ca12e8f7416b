// What the soak expects of the game: a snapshot of the game's state, the state an input
// should leave with the tones it should sound, the texts of moves and messages composed
// from the soak's own knowledge of the move, and the move list as it should read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "tests/soak/soak_rules.h"

struct GameSnapshot {
  BoardCells board{};
  std::array<uint8_t, 64> moved{};
  Square cursor;
  bool pieceSelected = false;
  Square from;                  // compared only while a piece is selected
  PieceCode selectedPiece = 0;  // likewise
  Side side = 0;
  uint8_t moveNumber = 0;
  bool undoAvailable = false, inCheck = false, checkmate = false;
  std::string lastMove;
  std::string status;  // the status line's text
};

GameSnapshot TakeSnapshot();
// The differences, described; empty when the two agree.
std::string CompareSnapshots(const GameSnapshot& expected, const GameSnapshot& actual);

struct Tone {
  uint32_t frequency_hz;
  double duration_ms;
};

struct Expectation {
  GameSnapshot state;
  std::vector<Tone> tones;
  bool clicksOnly = false;  // the about box: any number of 100 Hz clicks of 20 ms
  std::string input;        // what was done, for reports
  double input_ms = 0;
  std::size_t toneCount = 0;  // the tone log's length when the input was given
};
// The tones since the input against the expected ones; empty when they agree.
std::string CompareTones(const Expectation& e, const std::vector<ToneRecord>& log);

extern const std::vector<Tone> kCheckTones, kMateTones;
constexpr Tone kEmptyChoiceTone{100, 40}, kRefusalTone{400, 80};

// Texts the game should show, built from the move as the soak made it.
std::string PieceNameOf(PieceCode code);                             // "bPeon"
std::string MoveTextOf(const Move& m, PieceCode placed);             // lastMove: "Pe2- e4 ", "0-0"
std::string ListedTextOf(const Move& m, PieceCode placed);           // the move list: "Pe2-e4"
std::string DescriptionOf(PieceCode piece, Square from, Square to);  // "bPeon e2-e4"
std::string SideEnding(Side sideToMove);                             // ", juegan las blancas."
extern const char* const kNewGameText;
extern const char* const kRefusedEnding;

// The move list of the status panel as it should read: eleven rows of a number and the two
// sides' moves, scrolled and rewritten as the game writes them.
struct MoveListRow {
  std::string number, white, black;
};
struct MoveListShadow {
  std::array<MoveListRow, 11> rows;
  void Clear() { rows = {}; }
  // A committed move by `side` at `moveNumber`; undoAvailable as it was before the commit.
  void Add(Side side, uint8_t moveNumber, bool undoAvailable, const std::string& text);
};

// The player's knowledge of the game: the state and tones the next check must find, the move
// list as it should read and the last committed move (what an undo takes back).
struct CommitRecord {
  Move move;
  PieceCode placed = 0;  // the piece on the target square afterwards
  BoardCells boardBefore{};
};
struct GameModel {
  Expectation expect;
  MoveListShadow list;
  CommitRecord lastCommit;
};

GameSnapshot InitialSnapshot();
// After a check: the expectation starts again from the state just found.
void StartExpectation(GameModel& model, const GameSnapshot& now, std::size_t toneCount,
                      double now_ms);

// The effect of choosing a square (Enter or a click on it) on the expected state. A move
// that promotes is predicted only when the dialog closes, by PredictCommit.
enum class Choice { Selected, EmptyChoice, Cancelled, Refused, Committed, OpensPromotion };
Choice PredictChoice(GameModel& model, Square square);
void PredictCommit(GameModel& model, const Move& m, PieceCode placed);
// The take-back; false when UndoLastMove itself refuses (no move yet, or a piece selected).
bool PredictUndo(GameModel& model);
void PredictNewGame(GameModel& model);
// An extended key's cursor move (wrapping straight keys, diagonal keys that stop at edges).
Square CursorAfterKey(Square cursor, uint8_t scanCode);
