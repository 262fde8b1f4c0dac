// A display of its own for the chart tests: an Xvfb server, windows found by name, keys
// sent with xdotool, windows captured with ImageMagick, pictures read as RGB.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtest/gtest.h>

namespace e2e {

constexpr std::chrono::milliseconds serverStartDeadline = std::chrono::seconds(20);

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb; // 3 bytes a pixel, row by row
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

bool readPng(const std::string& path, RgbPicture& picture);

class XDisplay {
public:
  XDisplay(); // starts Xvfb with a free display number, 1024 x 768 at 24 bits
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool started() const { return !name_.empty(); }
  const std::string& name() const { return name_; } // ":N"

  // The id of the first window whose title (or class) holds `text`; empty when none
  // shows within the deadline.
  std::string waitForWindow(const std::string& text, std::chrono::milliseconds deadline, bool byClass = false) const;
  bool windowGone(const std::string& window, std::chrono::milliseconds deadline) const;
  // xdotool key names ("F10", "Escape", "ctrl+c", "Right") or typed text.
  void keys(const std::string& window, const std::vector<std::string>& names) const;
  void type(const std::string& window, const std::string& text) const;
  // Asks the window to close, as a window manager's close button does.
  void closeWindow(const std::string& window) const;
  // Destroys the window from another client, as a window manager killing it does.
  void destroyWindow(const std::string& window) const;
  // The server goes away at once, as a display closed or an X forwarding dropped does.
  void killServer();
  bool capture(const std::string& window, RgbPicture& picture) const;

private:
  std::string name_;
  pid_t server_ = 0;
  int displayLock_ = -1; // held while this display lives
};

} // namespace e2e
