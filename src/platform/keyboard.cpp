#include "platform/keyboard.hpp"

#include <chrono>
#include <thread>

#include "platform/graphics_display.hpp"
#include "platform/process.hpp"
#include "platform/terminal.hpp"
#include "platform/terminal_input.hpp"

namespace platform {

namespace {

constexpr std::size_t bufferCapacity = 256;
constexpr int escapeWaitMs = 40; // time that tells Esc alone from an escape sequence

bool scripted = false;
uint8_t buffer[bufferCapacity];
std::size_t head = 0, count = 0;

// Scripted keys pushed after a pause are typed only once the program waits for a key:
// a flush of the keyboard before that leaves them alone. Positions count pushed keys.
constexpr std::size_t pauseCapacity = 32;
std::size_t pushedTotal = 0, takenTotal = 0;
std::size_t pauses[pauseCapacity];
std::size_t pauseCount = 0;

std::size_t typedKeys() {
  if (pauseCount == 0) return count;
  const std::size_t beforePause = pauses[0] > takenTotal ? pauses[0] - takenTotal : 0;
  return beforePause < count ? beforePause : count;
}

void dropFirstPause() {
  for (std::size_t i = 1; i < pauseCount; ++i) pauses[i - 1] = pauses[i];
  --pauseCount;
}

// Terminal bytes not yet folded into keys (a sequence may arrive in pieces).
uint8_t pending[64];
std::size_t pendingLength = 0;
// The rest of a sequence too long for `pending` (a paste, a terminal's report) is dropped
// as it arrives, up to its end.
SequenceTail skipping = SequenceTail::none;

void append(uint8_t byte) {
  if (count == bufferCapacity) return; // a full buffer drops keys, as the PC's does
  buffer[(head + count) % bufferCapacity] = byte;
  ++count;
  ++pushedTotal;
}

uint8_t takeFirst() {
  const uint8_t byte = buffer[head];
  head = (head + 1) % bufferCapacity;
  --count;
  ++takenTotal;
  return byte;
}

void foldPending(bool moreMayFollow) {
  std::size_t at = 0;
  while (at < pendingLength) {
    if (skipping != SequenceTail::none) {
      const std::size_t skipped = skipSequenceTail(skipping, pending + at, pendingLength - at);
      at += skipped;
      if (skipping != SequenceTail::none) {
        if (moreMayFollow) break;
        skipping = SequenceTail::none; // nothing more came: give up on that sequence
      }
      continue;
    }
    DecodedKey key = decodeTerminalKey(pending + at, pendingLength - at, moreMayFollow);
    if (key.consumed == 0) {
      if (at > 0 || pendingLength < sizeof pending) break;
      // The buffer is full of one unfinished sequence: drop it, and the rest of it later.
      key = decodeTerminalKey(pending, pendingLength, false);
      skipping = key.tail;
    }
    for (int i = 0; i < key.count; ++i) append(key.bytes[i]);
    at += key.consumed;
  }
  for (std::size_t i = at; i < pendingLength; ++i) pending[i - at] = pending[i];
  pendingLength -= at;
  if (!moreMayFollow) skipping = SequenceTail::none;
}

// A chart window's keys are looked for this often while the terminal is waited on.
constexpr int windowPollMs = 10;

// Reads what the terminal has, waiting up to timeoutMs; folds it into the buffer. Keys
// typed in a chart window join the buffer too.
void pollTerminal(int timeoutMs) {
  if (chartWindowOpen()) {
    pollChartWindow();
    if (count > 0) timeoutMs = 0;
    else if (timeoutMs < 0 || timeoutMs > windowPollMs) timeoutMs = windowPollMs;
  }
  // A sequence is read to its end here and now: its bytes come together, and what does
  // not follow within escapeWaitMs is no part of it (an Esc alone, the end of a dropped
  // sequence). Keys typed later are then never taken for the rest of a sequence.
  for (bool first = true;; first = false) {
    const bool partial = pendingLength > 0 || skipping != SequenceTail::none;
    if (!first && !partial) return;
    if (pendingLength == sizeof pending) foldPending(false); // never read into no room
    const int room = static_cast<int>(sizeof pending - pendingLength);
    const int n = readTerminalBytes(pending + pendingLength, room, first ? timeoutMs : escapeWaitMs);
    if (n < 0) endProgram(1, "The terminal has gone: Korvanix stops.");
    if (n == 0) {
      if (partial) foldPending(false);
      return;
    }
    pendingLength += static_cast<std::size_t>(n);
    foldPending(true);
  }
}

} // namespace

void useTerminalKeys() { scripted = false; }
void useScriptedKeys() { scripted = true; }

void pushKeyByte(uint8_t byte) { append(byte); }

void pushKeyCode(int code) {
  if (code >= 128) {
    append(0);
    append(static_cast<uint8_t>(code - 128));
  } else {
    append(static_cast<uint8_t>(code));
  }
}

void pushKeyPause() {
  if (pauseCount < pauseCapacity) pauses[pauseCount++] = pushedTotal;
}

void pushKeys(std::string_view text) {
  for (char c : text) append(static_cast<uint8_t>(c));
}

void clearKeyBuffer() {
  head = 0;
  count = 0;
  takenTotal = pushedTotal; // keys dropped here must not shift the pauses still to come
  pendingLength = 0;
  skipping = SequenceTail::none;
  pauseCount = 0;
}

void feedTerminalBytes(const uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (pendingLength == sizeof pending) foldPending(true);
    if (pendingLength < sizeof pending) pending[pendingLength++] = bytes[i];
  }
  foldPending(true);
}

std::size_t keysWaiting() { return count; }

bool keyPressed() {
  if (!scripted) {
    presentDisplay();
    pollTerminal(0);
  }
  return typedKeys() > 0;
}

uint8_t readKeyByte() {
  if (scripted) {
    presentDisplay();
    while (pauseCount > 0 && typedKeys() == 0) dropFirstPause();
    if (count == 0) endProgram(99, "The key script ran out.");
    return takeFirst();
  }
  for (;;) {
    // While the terminal is too small to show the screen, only Ctrl-C gets through.
    if (count > 0 && (!terminalTooSmall() || buffer[head] == 3)) return takeFirst();
    presentDisplay();
    pollTerminal(-1);
  }
}

void waitMilliseconds(int milliseconds) {
  if (scripted) return; // scripted runs do not wait
  presentDisplay();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void beep() { ringBell(); }

} // namespace platform
