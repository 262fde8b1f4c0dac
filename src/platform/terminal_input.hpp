// Folding of the byte sequences a terminal sends for its keys into PC keyboard codes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// The kind of escape sequence left unfinished when its start had to be dropped: a
// control sequence (ESC [) ends at a final byte, a string (ESC ] _ P ^ X, as terminal
// reports send them) at BEL or ESC \.
enum class SequenceTail : uint8_t { none, control, string };

struct DecodedKey {
  std::size_t consumed = 0; // bytes of the input used; 0: wait for more input
  uint8_t bytes[2] = {0, 0};
  int count = 0;            // PC keyboard bytes produced: 0 (sequence ignored), 1 or 2
  SequenceTail tail = SequenceTail::none; // an unfinished sequence was dropped
};

// Decodes the key at the start of `input`. With `moreMayFollow` an incomplete escape
// sequence waits for more bytes (consumed 0); without it a lone Esc is the Esc key and
// an incomplete sequence is dropped whole, `tail` telling what kind it was.
DecodedKey decodeTerminalKey(const uint8_t* input, std::size_t length, bool moreMayFollow);

// Drops the rest of a sequence whose start was dropped (too long to hold): returns the
// bytes used and sets `tail` to none once the sequence's end has been passed. Stops
// without using a byte that cannot belong to the sequence.
std::size_t skipSequenceTail(SequenceTail& tail, const uint8_t* input, std::size_t length);

} // namespace platform
