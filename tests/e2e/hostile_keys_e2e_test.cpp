// Keys a clumsy or hostile user (or a terminal's own reports) can send: none of them may
// end the program; only the navigator's choice or the end of input does.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

TEST(HostileKeys, LongEscapeSequencesAreDroppedAndTheProgramGoesOn) {
  const struct {
    const char* what;
    std::string burst;
  } cases[] = {
      {"ESC [ and 63 digits", "\x1b[" + std::string(63, '9')},
      {"ESC [ and 63 digits, ended", "\x1b[" + std::string(63, '9') + "~"},
      {"ESC [ and 500 digits", "\x1b[" + std::string(500, '1') + "m"},
      {"a long terminal report string", "\x1b_G" + std::string(200, 'A') + "\x1b\\"},
      {"a device attributes report", "\x1b[?62;22c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KorvanixRun run;
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.reachMenu());
    run.terminal().type(c.burst);
    std::this_thread::sleep_for(300ms); // the navigator's next key comes later
    // A choice typed after the burst is taken: Check Ephemeris asks for its details.
    run.terminal().type("5");
    ASSERT_TRUE(run.terminal().waitForText("Enter the"));
    const Screen s = run.terminal().screen();
    EXPECT_FALSE(s.contains("terminal has gone")) << s.text();
    EXPECT_FALSE(s.contains("999")) << "no digit of the sequence became a key\n" << s.text();
    EXPECT_EQ(run.exitStatus(), -1) << "the program runs on";
    run.terminal().keys({"C-c"});
    ASSERT_TRUE(run.waitForExit());
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_TRUE(run.terminalRestored());
  }
}

} // namespace
} // namespace e2e
