// Collecting a child process's output: an unlinked temporary file to hand it as standard
// output or error, and its whole content read back once the child has ended.
#pragma once

#include <string>

int TemporaryOutputFile();           // -1 when none can be made
std::string ReadOutputFile(int fd);  // reads from the start, then closes fd
