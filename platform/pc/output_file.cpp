#include "platform/pc/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* OpenOutputFile(const std::string& path, std::string& error) {
  // A FIFO or device that is already there is not opened at all: opening one may do something.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error = path + ": not a regular file";
    return nullptr;
  }
  // Not truncated at the open: a FIFO or device must be seen for what it is before anything is
  // done to it. O_NONBLOCK makes a FIFO without a reader fail the open instead of waiting.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  // Checked again on what was opened: the name may have been given to something else since.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    error = path + ": not a regular file";
    return nullptr;
  }
  std::FILE* file = nullptr;
  if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, 0) != 0 || (file = fdopen(fd, "wb")) == nullptr) {
    error = path + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return file;
}
