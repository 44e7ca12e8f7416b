// Positions for the rules tests, written as piece lists, and the board's marks read back.
#pragma once

#include <string>
#include <string_view>

// Clears the board and places the pieces of a list such as "Ke1 Ra1 ke8 pd7": a capital letter
// for a white piece, a small one for black (K king, Q queen, R rook, B bishop, N knight,
// P pawn), then the square. Every square is marked as moved in MovedMap.
void SetPosition(std::string_view pieces);
// Adds to the board as it stands: "Pf3" puts a piece, "-f2" empties a square.
void Place(std::string_view pieces);
// The starting position with MovedMap as the set-up leaves it (rows 1, 2, 7, 8 unmoved).
void SetStartPosition();
// Marks a square of MovedMap as unmoved (0) or moved (1), given as "e1".
void SetMoved(std::string_view square, int moved);
// The squares marked in TargetMap, in board order (column a..h, row 1..8), e.g. "a3 c3".
std::string MarkedSquares();
// The piece code on a square given as "e4".
int PieceAt(std::string_view square);
// The kind letter (KQRBNP) and colour of a code, as in the lists: 'N' white knight, 'n' black.
int CodeOf(char letter);
