#include "platform/pc/dos.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/pc/speaker.h"
#include "tests/platform/fake_host.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The directory bit, 0x10, is not in this mask, so a search with it passes over directories:
// "adir" gives 2 here and 0 when the mask is 0x10.
constexpr uint8_t kSearchFiles = 0x66;

// A directory of data files: jmate.ico (5 bytes), Sub/File.txt, a directory adir.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other users need read and search rights because one test drops root for an ordinary user;
    // without them its lookup would fail in the folder and never reach the locked file.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    Write(dir / "jmate.ico", "12345");
    fs::create_directory(dir / "Sub");
    Write(dir / "Sub" / "File.txt", "abc");
    fs::create_directory(dir / "adir");
    MachineOptions options;
    options.directory = dir.string();
    ResetMachine(host, options);
  }
  static void Write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // Runs a body and returns its exit code, the error line checked against the code.
  int Run(std::function<void()> body) {
    host.errors.clear();
    const int code = RunBody(std::move(body));
    EXPECT_EQ(host.errors, code == 0 ? "" : "Runtime error " + std::to_string(code) + "\n");
    return code;
  }
  TempFolder folder{"dos"};
  // Declared after folder because members are initialised in that order and this one reads
  // folder's path.
  fs::path dir = folder.Path();
  FakeHost host;
};

TEST_F(DosTest, SearchFindsFilesWithoutRegardToCase) {
  // Error 2 means the last part of the name was not found as a file, which covers an empty name
  // and a directory the mask leaves out. Error 3 means the path before it can't be followed: nodir
  // does not exist, and jmate.ico is a file, not a directory.
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {"jMate.ico", 0},
      {"JMATE.ICO", 0},
      {"SUB\\FILE.TXT", 0},
      {"sub/file.txt", 0},
      {".\\sub\\..\\jmate.ico", 0},
      {"C:jmate.ico", 0},
      {"adir", 2},
      {"sub", 2},
      {"missing.ico", 2},
      {"", 2},
      {"nodir\\file.txt", 3},
      {"jmate.ico\\x", 3},
      {dir.string() + "/SUB/file.TXT", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SearchDirectory(c.name, kSearchFiles), c.error) << c.name;
  EXPECT_EQ(SearchDirectory("adir", 0x10), 0);  // directories when the mask asks for them
}

TEST_F(DosTest, ReadsBytesShortReadsAndSeeksPastTheEnd) {
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "JMate.ICO");
              char buffer[10] = {};
              EXPECT_EQ(ReadBytes(f, buffer, 2), 2u);
              EXPECT_EQ(std::string(buffer, 2), "12");
              // Two of the five bytes are gone, so a request for ten returns the three that
              // remain.
              EXPECT_EQ(ReadBytes(f, buffer, 10), 3u);  // short: no error
              EXPECT_EQ(std::string(buffer, 3), "345");
              SeekTo(f, 1);
              EXPECT_EQ(ReadBytes(f, buffer, 1), 1u);
              EXPECT_EQ(buffer[0], '2');
              // Seeking past the end succeeds; the read that follows returns 0 bytes and the
              // program still ends with 0.
              SeekTo(f, 100);
              EXPECT_EQ(ReadBytes(f, buffer, 4), 0u);
              CloseFile(f);
              EXPECT_EQ(f.handle, -1);
            }),
            0);
}

// A file served from memory is found first, reads as a file on the disk does, and leaves the
// disk's file in place once it is no longer served.
TEST_F(DosTest, FilesServedFromMemoryReadAsFilesOnTheDisk) {
  static const uint8_t kServed[] = {'x', 'y', 'z'};
  // This name differs only in case from a file on the disk, so reading "xyz" instead of "12345"
  // shows that the served file wins.
  ServeFileFromMemory("JMATE.ico", kServed, sizeof kServed);
  // A size of zero still makes a file: it can be found and opened, and its first read returns 0.
  ServeFileFromMemory("only.bin", kServed, 0);
  EXPECT_EQ(SearchDirectory("only.BIN", kSearchFiles), 0);
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "jmate.ico");
              char buffer[10] = {};
              EXPECT_EQ(ReadBytes(f, buffer, 2), 2u);
              EXPECT_EQ(ReadBytes(f, buffer + 2, 10), 1u);
              EXPECT_EQ(std::string(buffer, 3), "xyz");
              SeekTo(f, 1);
              EXPECT_EQ(ReadBytes(f, buffer, 1), 1u);
              EXPECT_EQ(buffer[0], 'y');
              SeekTo(f, 100);
              EXPECT_EQ(ReadBytes(f, buffer, 4), 0u);
              CloseFile(f);
              OpenForReading(f, "only.bin");
              EXPECT_EQ(ReadBytes(f, buffer, 4), 0u);
              CloseFile(f);
            }),
            0);
  // From here jmate.ico is the disk's file again, with '1' as its first byte, and only.bin, which
  // was never on the disk, gives error 2.
  StopServingFromMemory();
  EXPECT_EQ(SearchDirectory("only.bin", kSearchFiles), 2);
  EXPECT_EQ(Run([] {
              char first = 0;
              DosFile f;
              OpenForReading(f, "jmate.ico");
              ReadBytes(f, &first, 1);
              CloseFile(f);
              EXPECT_EQ(first, '1');
            }),
            0);
}

TEST_F(DosTest, FailuresEndTheProgramWithTheirCodes) {
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "nothere.bmp");
            }),
            2);
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "nodir\\x.bmp");
            }),
            3);
  // Opening a directory is access denied, although a search for files reports the same name as not
  // found.
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "ADIR");
            }),
            5);
  // Closing sets the handle to -1, so the read fails with 6, as does the seek below on a number
  // that was never opened.
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "jmate.ico");
              CloseFile(f);
              char b;
              ReadBytes(f, &b, 1);
            }),
            6);
  EXPECT_EQ(Run([] {
              DosFile f;
              f.handle = 12;
              SeekTo(f, 0);
            }),
            6);
  // Fifteen files can be open at once; the sixteenth open ends the program with 4.
  EXPECT_EQ(Run([] {
              DosFile files[16];
              for (DosFile& f : files) OpenForReading(f, "jmate.ico");
            }),
            4);
}

// Something the host will not open for reading is access denied. A socket cannot be opened
// as a file even by root; a file without read permission needs an ordinary user.
TEST_F(DosTest, UnreadableFilesAreAccessDenied) {
  const fs::path socketPath = dir / "sock";
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // Binding is what creates the socket's entry in the folder, for the open to find under another
  // case.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(Run([] {
              DosFile f;
              OpenForReading(f, "SOCK");
            }),
            5);
  close(s);

  Write(dir / "locked.bmp", "x");
  fs::permissions(dir / "locked.bmp", fs::perms::none);
  // Root can read a file whatever its permissions, so the test gives up that power for the one
  // call.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(seteuid(65534), 0);  // nobody
  }
  const int code = Run([] {
    DosFile f;
    OpenForReading(f, "LOCKED.BMP");
  });
  // Root is taken back before the code is compared, so the rest of the test and the removal of the
  // folder run with the rights they began with.
  if (root) { ASSERT_EQ(seteuid(0), 0); }
  EXPECT_EQ(code, 5);
}

TEST_F(DosTest, ProgramEndClosesFilesAndSilencesTheSpeaker) {
  // RunBody is used directly because Run would expect a runtime error line for any code but 0, and
  // this 7 comes from EndProgram. The body leaves both the file open and the tone on, so the
  // clean-up must come from the program's end.
  EXPECT_EQ(RunBody([] {
              DosFile f;
              OpenForReading(f, "jmate.ico");
              ToneOn(440);
              EndProgram(7);
            }),
            7);
  EXPECT_EQ(CurrentTone(), 0u);
  // The 0 after 440 is the end of the program telling the host to fall silent.
  EXPECT_EQ(host.tones, (std::vector<uint32_t>{440, 0}));
  // All fifteen handles are free again.
  EXPECT_EQ(Run([] {
              // Had the file above kept its handle, the fifteenth open would fail with 4. Handles
              // are given from 5 up.
              DosFile files[15];
              for (DosFile& f : files) OpenForReading(f, "jmate.ico");
              EXPECT_EQ(files[0].handle, 5);
              for (DosFile& f : files) CloseFile(f);
            }),
            0);
}

// A run that ends its program in place (the browser's) hands the exit code to its handler
// once the run's end is cleaned up, for EndProgram and for an end requested from outside; the
// handler does not return (here it leaves by an exception of its own).
struct LeftInPlace {
  int code;
};
FakeHost* inPlaceHost = nullptr;
[[noreturn]] void LeaveInPlace(int code) {
  EXPECT_EQ(CurrentTone(), 0u);
  EXPECT_EQ(inPlaceHost->tones, (std::vector<uint32_t>{440, 0}));
  EXPECT_FALSE(ProgramEndRequested());
  throw LeftInPlace{code};
}
TEST_F(DosTest, AProgramEndedInPlaceIsCleanedUpBeforeItsHandlerRuns) {
  inPlaceHost = &host;
  const auto endProgram = [] { EndProgram(7); };
  const auto requestedEnd = [] {
    RequestProgramEnd(7, "bye\n");
    EndIfRequested();
  };
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"EndProgram", endProgram}, {"a requested end", requestedEnd}};
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    static std::function<void()> body;
    body = [&end] {
      DosFile f;
      OpenForReading(f, "jmate.ico");
      ToneOn(440);
      end();
      ADD_FAILURE() << "the program went on after its end";
    };
    host.tones.clear();
    try {
      RunProgram([] { body(); }, LeaveInPlace);
      ADD_FAILURE() << "the run returned";
    } catch (const LeftInPlace& left) { EXPECT_EQ(left.code, 7); }
    // Every handle is free again, and a run without the handler unwinds as before.
    EXPECT_EQ(Run([] {
                DosFile files[15];
                for (DosFile& f : files) OpenForReading(f, "jmate.ico");
                for (DosFile& f : files) CloseFile(f);
                EndProgram(0);
              }),
              0);
  }
}

TEST_F(DosTest, ProcessorClassAndCurrentDirectoryComeFromTheOptions) {
  EXPECT_EQ(ProcessorClass(), 2);
  EXPECT_EQ(CurrentDirectory(), dir.string());
  // Class 2 above is the default; setting 1 shows that the value is read from the options.
  MachineOptions old;
  old.processorClass = 1;
  ResetMachine(host, old);
  EXPECT_EQ(ProcessorClass(), 1);
}

}  // namespace
