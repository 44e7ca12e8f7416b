#include "common/helpers.h"

#include <charconv>

#include "platform/dos.h"
#include "platform/speaker.h"
#include "platform/timer.h"

void Beep(uint32_t frequency_hz, uint32_t duration_ms) {
  ToneOn(frequency_hz);
  WaitMilliseconds(duration_ms);
  ToneOff();
}

bool FileExists(std::string_view name) { return SearchDirectory(name, 0x66) == 0; }

String RemoveBlanks(std::string_view text) {
  String result;
  for (char c : text) {
    if (c != ' ') result += c;
  }
  return result;
}

ShortString<80> RepeatChar(int count, char c) {
  ShortString<80> result;
  for (int i = 0; i < count && i < 80; ++i) result += c;
  return result;
}

ShortString<11> IntToText(int32_t value) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return ShortString<11>(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}
