// How much memory the program can still take: the largest block it could reserve now.
#pragma once
#include <cstddef>

namespace platform {

// The smaller of the memory the system has available and what the process's address
// space limit still allows.
std::size_t largestFreeBlock();

// The process's resident memory in bytes (0 when it cannot be read).
std::size_t residentBytes();

} // namespace platform
