/*
 * Sounds a blocking tone and looks up files through the platform layer, and builds short texts
 * returned by value in fixed-capacity strings.
 */
#include "common/helpers.h"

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
  // Stopping at 80 saves idle turns, as += drops whatever no longer fits.
  for (int i = 0; i < count && i < 80; ++i) result += c;
  return result;
}

ShortString<11> IntToText(int32_t value) {
  char digits[12];  // a sign and ten digits, written from the end
  char* first = digits + sizeof digits;
  // Widened before negating, because -2147483648 has no positive int32_t counterpart.
  int64_t rest = value < 0 ? -int64_t{value} : value;
  // Runs once even for 0, giving "0"; 305 is stored as 5, 0, 3 backwards.
  do {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--first = '-';
  return ShortString<11>(
      std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
}
