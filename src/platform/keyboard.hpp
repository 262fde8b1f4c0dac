// The keyboard buffer. Keys arrive as the PC keyboard delivers them: an ordinary key as
// its code, a cursor or function key as a zero followed by its scan code. In the program
// they come from the user's terminal; tests put scripted keys in their place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

void useTerminalKeys();
void useScriptedKeys();  // an empty buffer then ends the run: the script ran out

// Scripted keys. pushKeyCode takes the program's key codes: 128 and above are
// pushed as a zero and the scan code (code - 128).
void pushKeyByte(uint8_t byte);
void pushKeyCode(int code);
void pushKeys(std::string_view text);
// The keys pushed after this are typed only once the program waits for a key (a flush
// of the keyboard before then leaves them).
void pushKeyPause();
void clearKeyBuffer();
// Bytes read from the terminal by someone else (an answer was awaited) that are keys.
void feedTerminalBytes(const uint8_t* bytes, std::size_t length);
std::size_t keysWaiting();

bool keyPressed();       // a key is waiting; never blocks
uint8_t readKeyByte();   // the next byte of the buffer; waits for one
void waitMilliseconds(int milliseconds);
void beep();             // a short warning tone: the terminal's bell

} // namespace platform
