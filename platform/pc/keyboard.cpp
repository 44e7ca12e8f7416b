// The keyboard: BIOS translation of host keys, the type-ahead buffer, the flags byte, port 60h
// and the break key.
#include "platform/pc/keyboard.h"

#include <array>

#include "platform/pc/bus.h"
#include "platform/pc/console.h"
#include "platform/pc/dos.h"
#include "platform/pc/timer.h"

namespace {

constexpr int kBufferSize = 16;
constexpr int kBreakExitCode = 255;
// After the key that started the program (Enter) was let go: no key is held at power-on.
constexpr uint8_t kPort60AtStart = scan::Enter | 0x80;

struct KeyboardState {
  std::array<BiosKey, kBufferSize> buffer{};
  int head = 0, count = 0;
  uint8_t pendingScan = 0;  // second code of an extended key already half read
  bool breakPending = false;
  uint8_t flags = 0;
  uint8_t port60 = kPort60AtStart;
  uint8_t lastPort60Read = kPort60AtStart;
} keyboard;

// Scan codes of the US layout for the ASCII characters a key can type without Shift or with
// it; used when a host reports only a character.
constexpr std::array<uint8_t, 128> MakeAsciiScanCodes() {
  std::array<uint8_t, 128> t{};
  struct Row {
    const char* plain;
    const char* shifted;
    uint8_t first;
  };
  const Row rows[] = {{"1234567890-=", "!@#$%^&*()_+", 0x02},
                      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
                      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
                      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B}};
  for (const Row& row : rows)
    for (int i = 0; row.plain[i]; ++i) {
      t[static_cast<uint8_t>(row.plain[i])] = static_cast<uint8_t>(row.first + i);
      t[static_cast<uint8_t>(row.shifted[i])] = static_cast<uint8_t>(row.first + i);
    }
  t[' '] = scan::Space;
  t[8] = scan::Backspace;
  t[9] = scan::Tab;
  t[13] = scan::Enter;
  t[27] = scan::Esc;
  return t;
}
constexpr std::array<uint8_t, 128> kAsciiScanCodes = MakeAsciiScanCodes();

// The letter a..z a letter key stands for, from the character or the scan code; 0 for none.
uint8_t LetterOf(const HostKey& key) {
  if (key.character >= 'a' && key.character <= 'z') return key.character;
  if (key.character >= 'A' && key.character <= 'Z') return key.character - 'A' + 'a';
  for (uint8_t c = 'a'; c <= 'z'; ++c)
    if (key.scanCode != 0 && kAsciiScanCodes[c] == key.scanCode) return c;
  return 0;
}

// Keys that put (0, scan code) in the buffer: F1..F10 and the cursor keys.
bool IsExtendedKey(uint8_t sc) {
  switch (sc) {
    case scan::Home:
    case scan::Up:
    case scan::PgUp:
    case scan::Left:
    case scan::Right:
    case scan::End:
    case scan::Down:
    case scan::PgDn:
    case scan::Insert:
    case scan::Delete: return true;
    default: return sc >= scan::F1 && sc <= scan::F10;
  }
}

// The keypad's digit for its key, 0 for a key without one.
uint8_t KeypadDigit(uint8_t sc) {
  switch (sc) {
    case scan::Home: return '7';
    case scan::Up: return '8';
    case scan::PgUp: return '9';
    case scan::Left: return '4';
    case scan::Centre: return '5';
    case scan::Right: return '6';
    case scan::End: return '1';
    case scan::Down: return '2';
    case scan::PgDn: return '3';
    case scan::Insert: return '0';
    case scan::Delete: return '.';
    default: return 0;
  }
}

// The BIOS codes with Ctrl held: letters give 1..26, a few keys have codes of their own,
// everything else types nothing.
bool TranslateCtrlKey(const HostKey& key, uint8_t sc, BiosKey& out) {
  if (const uint8_t letter = LetterOf(key)) {
    out = BiosKey{static_cast<uint8_t>(letter - 'a' + 1), kAsciiScanCodes[letter]};
    return true;
  }
  if (sc >= scan::F1 && sc <= scan::F10) {
    out = BiosKey{0, static_cast<uint8_t>(0x5E + sc - scan::F1)};
    return true;
  }
  uint8_t code = 0;
  switch (sc) {
    case scan::Left: code = 0x73; break;
    case scan::Right: code = 0x74; break;
    case scan::End: code = 0x75; break;
    case scan::PgDn: code = 0x76; break;
    case scan::Home: code = 0x77; break;
    case scan::PgUp: code = 0x84; break;
    case scan::Enter: out = BiosKey{10, sc}; return true;
    case scan::Backspace: out = BiosKey{127, sc}; return true;
    case scan::Esc: out = BiosKey{27, sc}; return true;
    case scan::Space: out = BiosKey{' ', sc}; return true;
    default: return false;
  }
  out = BiosKey{0, code};
  return true;
}

bool BufferFull() { return keyboard.count == kBufferSize; }

void Push(const BiosKey& k) {
  if (BufferFull()) return;  // the BIOS drops a key when its buffer is full
  keyboard.buffer[(keyboard.head + keyboard.count) % kBufferSize] = k;
  ++keyboard.count;
}

BiosKey Pop() {
  const BiosKey k = keyboard.buffer[keyboard.head];
  keyboard.head = (keyboard.head + 1) % kBufferSize;
  --keyboard.count;
  return k;
}

void EmptyBuffer() {
  keyboard.head = keyboard.count = 0;
  keyboard.pendingScan = 0;
}

bool SomethingWaiting() {
  return keyboard.breakPending || keyboard.pendingScan != 0 || keyboard.count > 0;
}

}  // namespace

bool TranslateKey(const HostKey& key, uint8_t flags, BiosKey& out) {
  const uint8_t sc = key.scanCode != 0 ? key.scanCode : ScanCodeOfCharacter(key.character);
  switch (sc) {
    case scan::NumLock:
    case scan::Ctrl:
    case scan::LeftShift:
    case scan::RightShift:
    case scan::Alt: return false;  // shift keys change state, they type nothing
    default: break;
  }
  if (key.keypad && !key.ctrl) {
    const uint8_t digit = KeypadDigit(sc);
    if (digit != 0 && (flags & kNumLockFlag)) {
      out = BiosKey{digit, sc};
      return true;
    }
    if (sc == scan::Centre) return false;  // the keypad's 5 has no cursor meaning
  }
  if (key.ctrl) return TranslateCtrlKey(key, sc, out);
  switch (sc) {
    case scan::Enter: out = BiosKey{13, sc}; return true;
    case scan::Esc: out = BiosKey{27, sc}; return true;
    case scan::Backspace: out = BiosKey{8, sc}; return true;
    case scan::Tab: out = BiosKey{9, sc}; return true;
    default: break;
  }
  if (IsExtendedKey(sc)) {
    out = BiosKey{0, sc};
    return true;
  }
  if (key.character >= 32 && key.character != 127) {
    out = BiosKey{key.character, sc};
    return true;
  }
  return false;
}

void KeyWentDown(const HostKey& key) {
  if (key.scanCode != 0) keyboard.port60 = key.scanCode;
  NoteActivity();
  if (key.scanCode == scan::NumLock) {
    keyboard.flags ^= kNumLockFlag;
    return;
  }
  BiosKey k;
  if (TranslateKey(key, keyboard.flags, k)) Push(k);
}

void KeyWentUp(uint8_t scanCode) {
  keyboard.port60 = static_cast<uint8_t>(scanCode | 0x80);
  NoteActivity();
}

void BreakPressed() {
  keyboard.breakPending = true;
  NoteActivity();
}

void CloseRequested() {
  BreakPressed();  // seen as the break key by whatever reads keys or waits for a line
  RequestProgramEnd(kBreakExitCode, "^C\n");
}

bool KeyWaiting() {
  PollPoint();
  HostPumpEvents();
  if (!SomethingWaiting()) {
    QuietPoll();
    return false;
  }
  NoteActivity();
  return true;
}

uint8_t ReadKeyCode() {
  for (;;) {
    PollPoint();
    HostPumpEvents();
    if (keyboard.breakPending) TakeBreak();
    if (keyboard.pendingScan != 0) {
      const uint8_t code = keyboard.pendingScan;
      keyboard.pendingScan = 0;
      NoteActivity();
      return code;
    }
    if (keyboard.count > 0) {
      const BiosKey k = Pop();
      if (k.character == 0) keyboard.pendingScan = k.scanCode;
      NoteActivity();
      return k.character;
    }
    QuietPoll();
  }
}

uint8_t UpperCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

bool BreakPending() { return keyboard.breakPending; }

void TakeBreak() {
  keyboard.breakPending = false;
  EmptyBuffer();
  ConsoleWriteLine("^C");
  EndProgram(kBreakExitCode);
}

uint8_t ReadKeyboardFlags() {
  PollPoint();
  return keyboard.flags;
}

void WriteKeyboardFlags(uint8_t flags) {
  PollPoint();
  keyboard.flags = flags;
}

uint8_t ReadPort60() {
  PollPoint();
  HostPumpEvents();
  if (keyboard.port60 == keyboard.lastPort60Read) {
    QuietPoll();
  } else {
    keyboard.lastPort60Read = keyboard.port60;
    NoteActivity();
  }
  return keyboard.port60;
}

void ResetKeyboard(bool numLockOn) {
  keyboard = KeyboardState{};
  keyboard.flags = numLockOn ? kNumLockFlag : 0;
}

uint8_t ScanCodeOfCharacter(uint8_t c) { return c < 128 ? kAsciiScanCodes[c] : 0; }
