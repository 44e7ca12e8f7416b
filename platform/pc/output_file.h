// Opening a file a host writes (a screenshot, a tone log, a recording): a new file or a regular
// one, opened without waiting. A FIFO with no reader would block the open for ever and a device is
// no place for a host's output, so both are refused at once with the reason.
#pragma once

#include <cstdio>
#include <string>

// The file truncated and open for writing; nullptr with "PATH: why" in `error` when it is not
// a regular file or cannot be opened.
std::FILE* OpenOutputFile(const std::string& path, std::string& error);
