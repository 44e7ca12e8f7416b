/*
 * Makes a nameless temporary file for output and reads it back whole through the same descriptor.
 */
#include "tests/support/child_output.h"

#include <unistd.h>

#include <cstdlib>

int TemporaryOutputFile() {
  char name[] = "/tmp/quadrivo-output-XXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) unlink(name);
  return fd;
}

std::string ReadOutputFile(int fd) {
  std::string text;
  // Writing through a shared descriptor leaves the offset at the end.
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}
