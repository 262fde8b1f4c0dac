// Tests drive the console as a navigator would: keys from a script, the screen read back.
#pragma once
#include "astro/ephemeris_tables.hpp"
#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.hpp"
#include "platform/text_screen.hpp"

namespace testsupport {

class ScriptedConsole : public ::testing::Test {
protected:
  void SetUp() override {
    platform::useScriptedKeys();
    platform::clearKeyBuffer();
    platform::resetTextScreen();
  }
  // A start-up run in a test reads EPHEM.BIN; the tests after it compute with the
  // formulas of their own fixtures again.
  void TearDown() override {
    platform::clearKeyBuffer();
    astro::markEphemerisTablesLoaded(false);
  }

  static void keys(const std::string& text) { platform::pushKeys(text); }
  static void key(int code) { platform::pushKeyCode(code); }
  // A screen row without its trailing blanks.
  static std::string row(int r) {
    std::string text = platform::rowText(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// A fresh directory under the test's temporary area, removed at the end.
class TempDirectory {
public:
  TempDirectory();
  ~TempDirectory();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

} // namespace testsupport
