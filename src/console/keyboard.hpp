// Key reading, yes/no questions, the error line, the warning tone and the fatal stop.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Key codes of the cursor and function keys: PC scan code + 128.
enum KeyCode : uint8_t {
  keyCtrlA = 1, keyCtrlC = 3, keyCtrlD = 4, keyCtrlF = 6, keyCtrlG = 7, keyBackspace = 8,
  keyTab = 9, keyEnter = 13, keyCtrlS = 19, keyCtrlY = 25, keyEscape = 27,
  keyF1 = 187, keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10,
  keyHome = 199, keyUp = 200, keyPageUp = 201, keyLeft = 203, keyRight = 205,
  keyEnd = 207, keyDown = 208, keyPageDown = 209, keyInsert = 210, keyDelete = 211,
};

uint8_t readKey();      // Ctrl-C ends the program
bool flushKeys();       // true when a key was waiting
// A pause: the bottom row says that a key is awaited until one comes.
void waitKey();
// A pause whose key counts (Esc ends a listing): readKey with the pause's bottom row.
uint8_t readKeyAtPause();
// A message on row 25 that leaves the cursor and the window where they were.
void showOnBottomRow(std::string_view message);
inline constexpr char pauseNote[] = " Press a key to continue";
bool askNo();           // true when the answer stays No
bool askYes();          // true when the answer stays Yes
void beep();
void showError(std::string_view message);
// A whole line typed at the cursor, as the system's own line input reads it: printable
// characters are echoed, Backspace deletes, Esc starts again, Enter ends the line.
// `typed` holds characters already taken as the start of the line.
std::string readTextLine(std::size_t maxLength, std::string_view typed = {});

// Writes the message on row 25 in light grey and ends the program (status 0: the
// navigator's own choice, as Ctrl-C).
[[noreturn]] void fatalStop(std::string_view message);
// The same for a fault that stops the program against the navigator's will: a bad
// data file or an internal inconsistency. Ends with a non-zero status.
[[noreturn]] void fatalFault(std::string_view message);

// Draws the fatal stop's last row without ending the program.
void drawFinalMessage(std::string_view message);

} // namespace console
