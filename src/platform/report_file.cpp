#include "platform/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Only a regular file is a report file: a terminal would garble the screen, a FIFO
// block the program, a device swallow the report.
bool isRegularFile(const std::string& name) {
  struct stat info{};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

bool reportFileExists(const std::string& name) {
  if (name.empty() || !isRegularFile(name)) return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool reportFileWritable(const std::string& name) {
  if (name.empty()) return false;
  if (reportFileExists(name)) return ::access(name.c_str(), W_OK) == 0;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::FILE* openReportStream(const std::string& name, bool append) {
  // Opened without blocking and checked before anything is written or emptied.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return nullptr;
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (!append && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (append) ::lseek(fd, 0, SEEK_END);
  std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
  if (file == nullptr) ::close(fd);
  return file;
}

} // namespace platform
