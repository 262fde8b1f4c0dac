#include "platform/typed_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens a data file for reading. Without O_NONBLOCK a FIFO in the file's place would
// block start-up for ever; it is refused like every other file that is not regular.
std::FILE* openDataFile(const std::string& path, bool& missing, std::string& problem) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT || errno == ENOTDIR;
    if (missing) {
      problem = "not found";
    } else {
      std::string reason = std::strerror(errno); // "Permission denied": lower case in the sentence
      if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
      problem = "cannot be read: " + reason;
    }
    return nullptr;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

} // namespace

RecordRead readRecords(const std::string& path, int recordSize, long count, uint8_t* destination) {
  RecordRead result;
  std::FILE* file = openDataFile(path, result.missing, result.problem);
  if (file == nullptr) return result;
  result.opened = true;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size > 0) result.recordsInFile = size / recordSize;
    std::fseek(file, 0, SEEK_SET);
  }
  const long wanted = count < result.recordsInFile ? count : result.recordsInFile;
  if (wanted > 0)
    result.recordsRead =
        static_cast<long>(std::fread(destination, static_cast<std::size_t>(recordSize), static_cast<std::size_t>(wanted), file));
  std::fclose(file);
  return result;
}

bool readTextFile(const std::string& path, std::string& contents, std::string* problem) {
  bool missing = false;
  std::string why;
  std::FILE* file = openDataFile(path, missing, why);
  if (problem != nullptr) *problem = why;
  if (file == nullptr) return false;
  contents.clear();
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.append(chunk, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool readFileInto(const std::string& path, uint8_t* destination, std::size_t capacity, std::size_t& size,
                  std::string* problem) {
  bool missing = false;
  std::string why;
  size = 0;
  std::FILE* file = openDataFile(path, missing, why);
  if (problem != nullptr) *problem = why;
  if (file == nullptr) return false;
  size = std::fread(destination, 1, capacity, file);
  const bool whole = std::fgetc(file) == EOF;
  const bool ok = !std::ferror(file) && whole;
  std::fclose(file);
  if (!whole && problem != nullptr) *problem = "is larger than " + std::to_string(capacity) + " bytes";
  return ok;
}

} // namespace platform
