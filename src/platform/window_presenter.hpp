// The chart window: the chart surface (or, during a help screen, the text screen) in a
// window of its own through SDL2, scaled by a whole factor. Keys typed in it are folded
// into the PC key codes and join the key buffer; closing it is Esc.
//
// The window lives in a process of its own that is sent the frames and sends back the
// keys over a socket. Xlib ends the process that holds the display when the display goes
// away (or reports a destroyed window as a fatal error): that way only the window process
// ends, and the program goes on in the terminal with its work intact.
#pragma once
#include <string>

namespace platform {

struct GraphSurface;
struct TextScreen;

// The window system can be reached (the window process started and SDL's video with
// it); `reason` when not.
bool windowSystemReady(std::string& reason);
bool openChartWindow(std::string& reason);
void closeChartWindow();
bool chartWindowIsOpen();
void drawSurfaceInWindow(const GraphSurface& surface);
void drawTextScreenInWindow(const TextScreen& screen);
// Handles what the window process sent: keys join the key buffer. True when the window
// must be drawn again (exposed or resized).
bool handleWindowEvents();
// The window process ended while its window was open (the window destroyed, the display
// gone): true once, with the reason, after which no window opens again.
bool takeWindowLoss(std::string& reason);
// Ends the window process; called when the program ends.
void shutDownWindowSystem();

} // namespace platform
