// The presenter: shows the virtual text screen in the user's terminal and owns the
// terminal's modes. Without an open terminal (tests) presenting does nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr uint8_t noKeyData = 0;

// Raw mode, the alternate screen and the handlers that restore the terminal on any
// end. Fails with a message when standard input or output is not a terminal.
bool openTerminal(std::string& error);
// What a program does first: the terminal opened, keys taken from it, a blank screen.
// Returns false, with the reason on standard error, when there is no terminal.
bool startInTerminal();
// Restores the terminal exactly as it was; safe to call more than once.
void closeTerminal();
bool terminalIsOpen();

// Draws what changed on the virtual screen since the last call (all of it after a
// resize) and places the terminal cursor where the program's cursor is.
void presentScreen();
// Without a terminal, presenting hands the screen to this function instead (tests use
// it to see the screen each time the program waits for a key); nullptr: nothing.
using ScreenPresenter = void (*)();
void setScreenPresenter(ScreenPresenter presenter);
void ringBell();
bool terminalTooSmall();
// Takes note of a resize or of a continue after a stop since the last call: the size is
// checked again (a terminal too small shows its notice) and true says that whatever is
// shown must be drawn again whole.
bool catchUpWithTerminal();

// For the chart pictures drawn in the terminal: raw bytes to the terminal, a full redraw
// of the text screen next time, and the terminal's size in cells and in pixels (false
// when the terminal does not tell its pixels).
void writeToTerminal(std::string_view bytes);
void invalidateTerminalScreen();
// The bytes that write `utf8` from a cell (1-based) in two of the 16 colours.
std::string textAt(int column, int row, int foreground, int background, std::string_view utf8);
void terminalSize(int& columns, int& rows);
bool terminalPixelSize(int& width, int& height);

// Input side, used by the keyboard: waits up to `timeoutMs` (-1: for ever) for bytes
// from the terminal and returns how many were read into `buffer` (0 on time-out or when
// a resize interrupted the wait; -1 when the terminal has gone).
int readTerminalBytes(uint8_t* buffer, int capacity, int timeoutMs);

} // namespace platform
