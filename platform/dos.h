// DOS and run-time services: directory search, byte-wise files, program end, processor class.
// Every file failure ends the program with "Runtime error N" and exit code N.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Directory search with an attribute mask; returns the DOS error code, 0 when an entry was found.
// With mask 66h regular files are found and directories are not. Names match without regard
// to case; the name may include a path ("\" or "/" separators).
int SearchDirectory(std::string_view name, uint8_t attributes);

// A file opened for reading in 1-byte records.
struct DosFile {
  int handle = -1;
};
void OpenForReading(DosFile& f, std::string_view name);  // error 2 when missing, 5 denied, ...
void SeekTo(DosFile& f, uint32_t offset);
uint32_t ReadBytes(DosFile& f, void* buffer, uint32_t count);  // count actually read
void CloseFile(DosFile& f);

// Ends the program with the exit code: unwinds to the program entry (or ends it where it stands,
// on a host that cannot unwind it).
[[noreturn]] void EndProgram(int code);

// The processor class found at start: 0 8086, 1 286, 2 386 or later.
int ProcessorClass();
