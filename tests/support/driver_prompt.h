// What the graphics start writes when the driver is not in the current directory, and the
// count of its prompts in a run's text.
#pragma once

#include <string>

namespace driver_prompt {

inline const std::string kMessage = "Error Gr\u00e1fico: Archivos *.BGI o *.CHR no encontrados\n";
inline const std::string kPrompt = "Directorio *.BGI o <Ctrl-C> para salir: ";

// How many times part stands in text, overlaps included.
inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace driver_prompt
