// The text screen: output in code page 437 (shown as UTF-8 on the terminal) and line input.
#pragma once

#include <string>
#include <string_view>

void ConsoleWrite(std::string_view cp437);
void ConsoleWriteLine(std::string_view cp437 = {});
// Reads one line of at most 80 characters (longer input is cut). End of input acts as the
// break key: "^C", a line end, exit code 255.
std::string ConsoleReadLine();
