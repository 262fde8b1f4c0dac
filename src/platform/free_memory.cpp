/*
 * Estimates how much memory the process can still take. It uses the smaller of MemAvailable from
 * /proc/meminfo and the RLIMIT_AS limit less the process's current size from /proc/self/statm. It
 * also gives the resident size. Every /proc file is read into a fixed buffer on the stack.
 */
#include "platform/free_memory.hpp"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads a small /proc file into `buffer` without reserving memory: the question is
// asked when memory may be short.
bool readProcFile(const char* path, char* buffer, std::size_t size) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t used = 0;
  // One byte is kept for the terminator; a file longer than the buffer is cut short.
  while (used + 1 < size) {
    const ssize_t n = ::read(fd, buffer + used, size - 1 - used);
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  buffer[used] = '\0';
  return used > 0;
}

std::size_t pageSize() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

// The n-th number (0-based) of /proc/self/statm, in pages.
std::size_t statmPages(int field) {
  char text[256];
  if (!readProcFile("/proc/self/statm", text, sizeof text)) return 0;
  unsigned long long values[2] = {0, 0};
  // statm begins with the total program size, then the resident size, both in pages; field 0 or 1
  // picks one of them.
  if (std::sscanf(text, "%llu %llu", &values[0], &values[1]) != 2 || field > 1) return 0;
  return static_cast<std::size_t>(values[field]);
}

std::size_t availableToSystem() {
  char text[4096];
  // Without the figure, no system bound applies: the maximum leaves the address space limit to
  // decide.
  if (!readProcFile("/proc/meminfo", text, sizeof text)) return std::numeric_limits<std::size_t>::max();
  const char* line = std::strstr(text, "MemAvailable:");
  unsigned long long kilobytes = 0;
  if (line == nullptr || std::sscanf(line, "MemAvailable: %llu", &kilobytes) != 1)
    return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(kilobytes) * 1024;
}

} // namespace

std::size_t largestFreeBlock() {
  std::size_t free = availableToSystem();
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const std::size_t used = statmPages(0) * pageSize();
    // A process already at or over its limit gets 0.
    const std::size_t allowed = limit.rlim_cur > used ? static_cast<std::size_t>(limit.rlim_cur - used) : 0;
    if (allowed < free) free = allowed;
  }
  return free;
}

std::size_t residentBytes() { return statmPages(1) * pageSize(); }

} // namespace platform
