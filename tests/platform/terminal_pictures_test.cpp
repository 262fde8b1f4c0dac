// Charts in the terminal are drawn on the calling thread: threads that the picture
// library would start each keep memory of their own (a malloc arena) that the trim at the
// end of a chart visit never gives back.
#include "platform/terminal_pictures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/graphics_surface.hpp"

namespace {

using namespace platform;

int threadsOfThisProcess() {
  int threads = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

TEST(TerminalPictures, EveryKindOfPictureIsDrawnWithoutStartingAThread) {
  graphDefaults();
  clearDevice();
  setFillStyle(solidFill, 14);
  bar(100, 100, 300, 200);
  struct Case {
    const char* name;
    TerminalPixelKind pixels;
    int columns, rows;
  };
  // Sixels come from the library only when the terminal is too small for a whole scale.
  const Case cases[] = {{"symbols", TerminalPixelKind::none, 160, 50},
                        {"kitty", TerminalPixelKind::kitty, 200, 60},
                        {"iTerm2", TerminalPixelKind::iterm2, 200, 60},
                        {"sixels, scaled down", TerminalPixelKind::sixels, 40, 12}};
  const int before = threadsOfThisProcess();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalAnswer terminal;
    terminal.answered = true;
    terminal.pixels = c.pixels;
    terminal.cellWidth = 10;
    terminal.cellHeight = 20;
    EXPECT_FALSE(terminalPictureText(graphSurface(), terminal, c.columns, c.rows).empty());
    EXPECT_EQ(threadsOfThisProcess(), before);
  }
}

} // namespace
