#include "console/output_stream.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/scripted_console.hpp"

namespace {

class OutputStreamTest : public testsupport::ScriptedConsole {
protected:
  void TearDown() override {
    console::outputToScreen();
    ScriptedConsole::TearDown();
  }
};

// A name read from a UTF-8 file beside the program's own code-page-437 signs: the screen
// shows each as its character, and a report file gets each once in UTF-8.
TEST_F(OutputStreamTest, Utf8NamesShowAsTheirCharacters) {
  const struct {
    const char* what;
    std::string text;
    std::string screen;
    std::string paper;
  } cases[] = {
      {"a name with a ring", "\xC3\x85lesund 45\xF8", "\x8Flesund 45\xF8", "\u00C5lesund 45\u00B0"},
      {"three-byte sequences", "\xE2\x94\x82 Ni\xC3\xB1o", "\xB3 Ni\xA4o", "\u2502 Ni\u00F1o"},
      {"the program's own signs", "12\xF8 30.5' \xF1 0.2' \xC9\xCD\xBB", "12\xF8 30.5' \xF1 0.2' \xC9\xCD\xBB",
       "12\u00B0 30.5' \u00B1 0.2' \u2554\u2550\u2557"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::resetTextScreen();
    console::put(c.text);
    EXPECT_EQ(row(1), c.screen);

    const testsupport::TempDirectory dir;
    const std::string name = dir.file("report.txt");
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    console::outputToFile(file);
    console::put(c.text);
    console::outputToScreen();
    std::ifstream in(name, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), c.paper);
  }
}

} // namespace
