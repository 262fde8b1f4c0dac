// Charts in the terminal itself, through libchafa: as sixel, kitty or iTerm2 pixels
// where the terminal shows them, else as Unicode block symbols in the 16 colours.
#pragma once
#include <string>

namespace platform {

struct GraphSurface;

enum class TerminalPixelKind { none, sixels, kitty, iterm2 };

struct TerminalAnswer {
  bool answered = false; // the device attributes came back
  TerminalPixelKind pixels = TerminalPixelKind::none;
  int cellWidth = 0, cellHeight = 0; // pixels of a character cell, 0 when not told
};

// Asks the terminal what it can show (device attributes, a kitty graphics query, its
// version and its cell size) and waits up to `timeoutMs` for the answer.
TerminalAnswer askTerminal(int timeoutMs);
// Reads an answer (for tests): the bytes a terminal sent back.
TerminalAnswer parseTerminalAnswer(const std::string& reply);

// Draws the surface over the terminal, scaled to its size.
void drawSurfaceInTerminal(const GraphSurface& surface, const TerminalAnswer& terminal);
// Takes a picture off the terminal before the text screen is shown again.
void clearTerminalPicture(const TerminalAnswer& terminal);
// The bytes drawSurfaceInTerminal writes for a terminal of the given size (benchmarks).
std::string terminalPictureText(const GraphSurface& surface, const TerminalAnswer& terminal, int columns, int rows);

} // namespace platform
