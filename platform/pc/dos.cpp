// DOS and run-time services on the host's file system: names resolved without regard to case,
// byte-wise reading, the run-time error exit.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // fopencookie, for the files served from memory
#endif
#include "platform/pc/dos.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/pc/bus.h"
#include "platform/pc/console.h"
#include "platform/pc/timer.h"

namespace {

// DOS error codes.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kDiskReadError = 100;  // run-time error of a failed read

constexpr uint8_t kDirectoryAttribute = 0x10;

// A program gets 20 handles, of which DOS keeps 0..4 for the standard devices.
constexpr int kFirstHandle = 5;
// Slots 0 to 14 of the file table stand for handles 5 to 19, so 20 handles less the 5 kept leaves
// 15.
constexpr int kOpenFileLimit = 15;

// The name is a copy, but data only points at the caller's bytes, and nothing here frees them.
struct MemoryFile {
  std::string name;
  const uint8_t* data;
  std::size_t size;
};

// A null entry in files marks a free slot. ResetDos empties that table alone: the directory, the
// processor class and the memory files outlive it.
struct DosState {
  std::string currentDirectory = ".";
  int processorClass = 2;
  std::array<std::FILE*, kOpenFileLimit> files{};
  std::vector<MemoryFile> memoryFiles;
} dos;

// NoEntry means only the last component is missing (or the name is empty). NoPath means something
// before it is missing or is not a directory. Callers turn the two into errors 2 and 3.
enum class Lookup { Found, NoEntry, NoPath };

// Folds only A to Z. The bytes of accented letters in UTF-8 must match exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Host paths are built and tested with the C library's calls: the C++ file system library
// would bring its error texts and formatting into every build of the machine.
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// What stat says of the entry at path, following links; false when it cannot tell.
bool StatPath(const std::string& path, struct stat& info) { return stat(path.c_str(), &info) == 0; }

bool PathExists(const std::string& path) {
  struct stat info;
  return StatPath(path, info);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return StatPath(path, info) && S_ISREG(info.st_mode);
}

// The names in directory dir ("." and ".." left out); none when it cannot be read.
std::vector<std::string> DirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* listing = opendir(dir.c_str());
  if (!listing) return names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}

// The entry of directory dir whose name matches component: the exact name when it exists,
// otherwise the first (in name order) that matches without regard to case.
bool FindEntry(const std::string& dir, const std::string& component, std::string& found) {
  if (component == "." || component == ".." || PathExists(JoinPath(dir, component))) {
    found = JoinPath(dir, component);
    return PathExists(found);
  }
  std::vector<std::string> matches;
  for (const std::string& name : DirectoryNames(dir))
    if (SameIgnoringCase(name, component)) matches.push_back(name);
  if (matches.empty()) return false;
  found = JoinPath(dir, *std::min_element(matches.begin(), matches.end()));
  return true;
}

// Follows a DOS name component by component. A drive ("C:") is dropped; a leading "\" or "/"
// starts at the host's root, anything else at the current directory.
Lookup Resolve(std::string_view dosName, std::string& out) {
  std::string name = Cp437ToUtf8(dosName);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);
  if (name.empty()) return Lookup::NoEntry;
  std::vector<std::string> components;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) components.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) components.push_back(part);
  std::string at = (name[0] == '\\' || name[0] == '/') ? "/" : dos.currentDirectory;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    if (!IsDirectory(at)) return Lookup::NoPath;
    std::string next;
    if (!FindEntry(at, components[i], next)) return last ? Lookup::NoEntry : Lookup::NoPath;
    at = next;
  }
  out = at;
  return Lookup::Found;
}

// Compares the whole name as spelt, without dropping a drive or splitting a path, so a served
// "X.DAT" is not found as "C:X.DAT".
const MemoryFile* MemoryFileNamed(std::string_view name) {
  for (const MemoryFile& file : dos.memoryFiles)
    if (SameIgnoringCase(file.name, std::string(name))) return &file;
  return nullptr;
}

// A stream over a memory file that reads as a host file does: seeking past the end is allowed
// and reading there gives 0 bytes.
struct MemoryReader {
  const MemoryFile* file;
  off64_t position = 0;
};

ssize_t ReadMemory(void* cookie, char* buffer, std::size_t count) {
  auto* reader = static_cast<MemoryReader*>(cookie);
  const auto size = static_cast<off64_t>(reader->file->size);
  if (reader->position >= size) return 0;
  // Cuts the request at the end of the data: with size 10 and position 8, a request for 4 bytes
  // copies 2. The next call returns 0, which stdio takes as end of file.
  const std::size_t n =
      std::min<std::size_t>(count, static_cast<std::size_t>(size - reader->position));
  std::memcpy(buffer, reader->file->data + reader->position, n);
  reader->position += static_cast<off64_t>(n);
  return static_cast<ssize_t>(n);
}

// The offset goes both ways: it comes in relative to whence and must leave as the new absolute
// position, which stdio relies on. A target before the start is refused and the position stays as
// it was.
int SeekMemory(void* cookie, off64_t* offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(cookie);
  const off64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? reader->position
                                            : static_cast<off64_t>(reader->file->size);
  if (base + *offset < 0) return -1;
  reader->position = *offset = base + *offset;
  return 0;
}

// Runs when fclose closes the stream, which owns the reader from a successful OpenMemoryFile on.
int CloseMemory(void* cookie) {
  delete static_cast<MemoryReader*>(cookie);
  return 0;
}

std::FILE* OpenMemoryFile(const MemoryFile& file) {
  const cookie_io_functions_t functions{ReadMemory, nullptr, SeekMemory, CloseMemory};
  auto* reader = new MemoryReader{&file};
  std::FILE* stream = fopencookie(reader, "rb", functions);
  // Without a stream there will be no close call to free the reader, so it is freed here.
  if (!stream) delete reader;
  return stream;
}

// Never returns null: a handle out of range or with an empty slot ends the program with error 6. A
// closed file has handle -1, giving slot -6, and is caught by the range test.
std::FILE* OpenFile(const DosFile& f) {
  const int slot = f.handle - kFirstHandle;
  if (slot < 0 || slot >= kOpenFileLimit || !dos.files[slot]) RunTimeError(kInvalidHandle);
  return dos.files[slot];
}

int DosErrorOfOpenFailure(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;  // permissions, and anything else the host refuses
  }
}

}  // namespace

int SearchDirectory(std::string_view name, uint8_t attributes) {
  PollPoint();
  if (MemoryFileNamed(name)) return 0;
  std::string path;
  switch (Resolve(name, path)) {
    case Lookup::NoPath: return kPathNotFound;
    case Lookup::NoEntry: return kFileNotFound;
    case Lookup::Found: break;
  }
  if (IsRegularFile(path)) return 0;  // normal files match every mask
  if (IsDirectory(path) && (attributes & kDirectoryAttribute)) return 0;
  return kFileNotFound;
}

void SetCurrentDirectory(const std::string& dir) { dos.currentDirectory = dir; }
const std::string& CurrentDirectory() { return dos.currentDirectory; }

void ServeFileFromMemory(std::string_view name, const uint8_t* data, std::size_t size) {
  for (MemoryFile& file : dos.memoryFiles) {
    if (SameIgnoringCase(file.name, std::string(name))) {
      file.data = data;
      file.size = size;
      return;
    }
  }
  dos.memoryFiles.push_back(MemoryFile{std::string(name), data, size});
}

void StopServingFromMemory() { dos.memoryFiles.clear(); }

bool ResolveDosName(std::string_view name, std::string& hostPath) {
  std::string path;
  if (Resolve(name, path) != Lookup::Found) return false;
  hostPath = path;
  return true;
}

void OpenForReading(DosFile& f, std::string_view name) {
  PollPoint();
  const MemoryFile* memory = MemoryFileNamed(name);
  std::string path;
  if (!memory) {
    switch (Resolve(name, path)) {
      case Lookup::NoPath: RunTimeError(kPathNotFound);
      case Lookup::NoEntry: RunTimeError(kFileNotFound);
      case Lookup::Found: break;
    }
    if (IsDirectory(path)) RunTimeError(kAccessDenied);
  }
  const auto slot = std::find(dos.files.begin(), dos.files.end(), nullptr);
  if (slot == dos.files.end()) RunTimeError(kTooManyOpenFiles);
  errno = 0;
  std::FILE* file = memory ? OpenMemoryFile(*memory) : std::fopen(path.c_str(), "rb");
  if (!file) RunTimeError(DosErrorOfOpenFailure(errno));
  *slot = file;
  f.handle = kFirstHandle + static_cast<int>(slot - dos.files.begin());
}

// Seeking past the end is allowed; reading there gives 0 bytes.
void SeekTo(DosFile& f, uint32_t offset) {
  PollPoint();
  std::FILE* file = OpenFile(f);
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) RunTimeError(kDiskReadError);
}

// A short count means the end of the file and is no error; only a stream error gives 100. A count
// of 0 still checks the handle first.
uint32_t ReadBytes(DosFile& f, void* buffer, uint32_t count) {
  PollPoint();
  std::FILE* file = OpenFile(f);
  if (count == 0) return 0;
  const std::size_t got = std::fread(buffer, 1, count, file);
  if (std::ferror(file)) RunTimeError(kDiskReadError);
  return static_cast<uint32_t>(got);
}

void CloseFile(DosFile& f) {
  PollPoint();
  std::FILE* file = OpenFile(f);
  std::fclose(file);
  dos.files[f.handle - kFirstHandle] = nullptr;
  // Any further use of this variable, a second close included, now ends in error 6 until it is
  // opened again.
  f.handle = -1;
}

void EndProgram(int code) { LeaveProgram(code); }

void RunTimeError(int code) {
  CurrentHost().ErrorOutput("Runtime error " + std::to_string(code) + "\n");
  EndProgram(code);
}

int ProcessorClass() {
  PollPoint();
  return dos.processorClass;
}

void SetProcessorClass(int cls) { dos.processorClass = cls; }

// Handles still held in DosFile variables then point at empty slots, so using one gives error 6
// unless a later open has refilled the slot.
void ResetDos() {
  for (std::FILE*& file : dos.files) {
    if (file) std::fclose(file);
    file = nullptr;
  }
}
