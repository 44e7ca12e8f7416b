// Which texts stand on the screen, so that a host can read it aloud. The graphics library
// notes every text it writes and every area it paints over; the rules:
//  - a text stands from its writing until a bar, a put image or a cleared screen covers every
//    pixel it drew (a drawing that covers part of it leaves it standing: the rest still reads);
//  - written in the colour around it, a text rubs out the standing texts of the same characters
//    it overlaps, and stands itself no more than it shows;
//  - written again over itself (a bold title, an engraved letter, a shadow), a text stands once;
//  - a text written where the last one written ended, in its font, size, colour and line, joins
//    it (a line typed a character at a time is one text);
//  - an area copied into a buffer keeps the texts that lay wholly inside it: when that buffer,
//    unchanged, is put back in copy mode, they stand again where it is put (a box closed, a list
//    scrolled);
//  - texts of blanks alone are not kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScreenText {
  std::string utf8;              // the text as written, from its CP437 bytes
  int left, top, right, bottom;  // the box of the pixels it drew (inclusive, screen pixels)
  int baseline;                  // the line its letters stand on
  uint8_t colour;
  int font, charSize;  // the graphics library's font number and character size
};

// The texts that stand now, in reading order: by line (baseline) from the top, then from the
// left.
std::vector<ScreenText> StandingTexts();
// Grows whenever a text comes, goes or moves; a host compares it with what it read last.
uint64_t ScreenTextsVersion();

// ---- Notes from the graphics library ----

struct WrittenText {
  std::string_view cp437;
  int penLeft, penRight;  // where the pen started and stopped (screen x)
  int baseline;
  bool inked;  // it drew a pixel; the box below is then that of the pixels drawn
  int left, top, right, bottom;
  uint8_t colour;
  int font, charSize;
};
void NoteTextWritten(const WrittenText& text);
// An area of the screen was painted over (a bar); inclusive screen coordinates.
void NoteAreaPainted(int left, int top, int right, int bottom);
// The screen area was copied into the buffer (bytes long).
void NoteImageTaken(const void* buffer, std::size_t bytes, int left, int top, int right,
                    int bottom);
// The buffer was put with its top-left corner at (x, y); the area written, inclusive.
void NoteImagePut(const void* buffer, std::size_t bytes, bool copyMode, int x, int y, int left,
                  int top, int right, int bottom);
// The graphics library started again or the machine was switched on: no text stands.
void ForgetScreenTexts();
