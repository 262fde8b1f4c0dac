// The chart window: the chart surface (or, during a help screen, the text screen) in a
// window of its own through SDL2, scaled by a whole factor. Keys typed in it are folded
// into the PC key codes and join the key buffer; closing it is Esc.
#pragma once
#include <string>

namespace platform {

struct GraphSurface;
struct TextScreen;

// The window system can be reached (SDL's video started); `reason` when not.
bool windowSystemReady(std::string& reason);
bool openChartWindow(std::string& reason);
void closeChartWindow();
bool chartWindowIsOpen();
void drawSurfaceInWindow(const GraphSurface& surface);
void drawTextScreenInWindow(const TextScreen& screen);
// Handles the window's waiting events. True when the window must be drawn again
// (exposed or resized).
bool handleWindowEvents();
// Stops SDL; called when the program ends.
void shutDownWindowSystem();

} // namespace platform
