#include "platform/data_search.hpp"

#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t maxPathText = 255;

bool isPlainFile(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isThere(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string withSeparator(std::string_view directory) {
  std::string text(directory);
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

std::string currentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
  return buffer;
}

bool isPathSeparator(char c) { return c == ':' || c == ';' || c == ' '; }

} // namespace

// A regular file of that name wins wherever it is. Without one, the first other thing of
// that name (a directory, a FIFO, a device) is the answer, so that the opener can say what
// it is instead of "not found".
std::string searchDataFile(std::string_view name, std::string_view currentDir, std::string_view pathValue,
                           std::string_view installedDirectory) {
  const std::string bare(name);
  if (bare.find('/') != std::string::npos) return bare;
  std::string firstOther;
  const auto found = [&](const std::string& candidate, const std::string& named) {
    if (isPlainFile(candidate)) return true;
    if (firstOther.empty() && isThere(candidate)) firstOther = named;
    return false;
  };
  // In the current directory the bare name says it all, and keeps its message short.
  if (!currentDir.empty()) {
    const std::string here = withSeparator(currentDir) + bare;
    if (found(here, bare)) return here;
  }
  std::size_t start = 0;
  while (start < pathValue.size()) {
    std::size_t end = start;
    while (end < pathValue.size() && !isPathSeparator(pathValue[end])) ++end;
    if (end > start) {
      const std::string candidate = withSeparator(pathValue.substr(start, end - start)) + bare;
      if (candidate.size() <= maxPathText && found(candidate, candidate)) return candidate;
    }
    start = end + 1;
  }
  if (!installedDirectory.empty()) {
    const std::string installed = withSeparator(installedDirectory) + bare;
    if (found(installed, installed)) return installed;
  }
  return firstOther.empty() ? bare : firstOther;
}

std::string dataPath(std::string_view name) {
  return searchDataFile(name, currentDirectory(), envValue("PATH"), installedDataDirectory());
}

std::string envValue(std::string_view name) {
  const std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return {};
  while (*value == ' ') ++value;
  return value;
}

std::string installedDataDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string exe(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string dir = exe.substr(0, slash + 1);
  if (isDirectory(dir + "data")) return dir + "data";
  if (!isDirectory(dir + "../share/korvanix")) return {};
  // Named without the "..", as a navigator would type it.
  char resolved[PATH_MAX];
  if (::realpath((dir + "../share/korvanix").c_str(), resolved) != nullptr) return resolved;
  return dir + "../share/korvanix";
}

std::string dataSearchDescription() {
  std::string text = "the current directory, the PATH directories";
  const std::string installed = installedDataDirectory();
  if (!installed.empty()) text += " and " + installed;
  return text;
}

} // namespace platform
