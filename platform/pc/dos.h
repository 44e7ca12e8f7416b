// The DOS services as the machine sees them: the current directory, names resolved to host
// paths, the run-time error exit, the processor class set at power-on, and closing every file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos.h"

// The current directory the program sees (the folder of its data files).
void SetCurrentDirectory(const std::string& dir);
const std::string& CurrentDirectory();

// Serves a file from memory under the name (matched without regard to case, as the program
// spells it), ahead of the host's files: the loaders can be fuzzed without touching the disk.
// The bytes must stay in place while the file is served; serving a name again replaces them.
void ServeFileFromMemory(std::string_view name, const uint8_t* data, std::size_t size);
void StopServingFromMemory();

// Resolves a DOS name (relative to the current directory, case-insensitive) to a host path;
// returns false when no such entry exists.
bool ResolveDosName(std::string_view name, std::string& hostPath);

// The run-time error exit: "Runtime error N" on standard error, then exit code N.
[[noreturn]] void RunTimeError(int code);

void SetProcessorClass(int cls);
// Closes every open file (program start and end).
void ResetDos();
