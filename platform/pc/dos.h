// The DOS services as the machine sees them: the current directory, names resolved to host
// paths, the run-time error exit, the processor class set at power-on, and closing every file.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"

// The current directory the program sees (the folder of its data files).
void SetCurrentDirectory(const std::string& dir);
const std::string& CurrentDirectory();

// Resolves a DOS name (relative to the current directory, case-insensitive) to a host path;
// returns false when no such entry exists.
bool ResolveDosName(std::string_view name, std::string& hostPath);

// The run-time error exit: "Runtime error N" on standard error, then exit code N.
[[noreturn]] void RunTimeError(int code);

void SetProcessorClass(int cls);
// Closes every open file (program start and end).
void ResetDos();
