/*
 * Tests one pass of the main menu: menuPass draws the menu, waits for a key and returns false only
 * when that key ends the program. The fixture resets the screen window and the fix state and
 * starts screen capture before each test, and resets the fix state again afterwards, so fix flags
 * set in one test cannot reach the next. Keys are queued ahead of time with key and keys. Each
 * test then checks the captured screens and that keysWaiting is 0, which shows the pass used every
 * key it was given.
 */
#include "shell/main_menu.hpp"

#include <gtest/gtest.h>

#include "console/keyboard.hpp"
#include "fix/fix_state.hpp"
#include "shell/start_up.hpp"
#include "support/screen_capture.hpp"
#include "support/scripted_console.hpp"

namespace {

using testsupport::capturedScreens;

class MainMenuTest : public testsupport::ScriptedConsole {
protected:
  // The base SetUp runs first and the base TearDown runs last, so the scripted console exists
  // while the menu state is reset.
  void SetUp() override {
    ScriptedConsole::SetUp();
    shell::screenWindow = platform::TextWindow{};
    fix::resetFixState();
    testsupport::startScreenCapture();
  }
  void TearDown() override {
    testsupport::stopScreenCapture();
    fix::resetFixState();
    ScriptedConsole::TearDown();
  }
};

// Rows 4 to 23 of the menu; the fix rows are filled in by the test.
std::vector<std::string> expectedMenu(bool withFix) {
  const std::string pad(15, ' ');
  // Every row starts with 15 spaces. The rows for 7, 8, 9 and R come out as empty strings without
  // a fix, so they must be fully absent rather than shown as padding.
  auto fixRow = [&](const char* text) { return withFix ? pad + text : std::string(); };
  return {pad + "       Menu",           "",
          pad + " 1  : Take a Fix",      pad + " 2  : Sun & Twilight",
          pad + " 3  : Visible Bodies",  pad + " 4  : Time & Distance",
          pad + " 5  : Check Ephemeris", pad + " 6  : Direction of Sun",
          fixRow(" 7  : Show Fix"),      fixRow(" 8  : Show Corrections"),
          fixRow(" 9  : Show Sights"),   pad + " 0  : Chart",
          pad + " T  : Sight Planner",   pad + " S  : Navigational Stars",
          pad + " C  : Constellations",  pad + " P  : Places",
          fixRow(" R  : Rework fix"),    pad + " X  : Exit",
          "",                            pad + " Enter your choice :"};
}

TEST_F(MainMenuTest, MenuRowsWithAndWithoutAFix) {
  for (bool withFix : {false, true}) {
    // All three flags are set at once, true meaning nothing is there, so the fix rows are expected
    // only when withFix is true.
    fix::noFix = fix::noCorrections = fix::noSights = !withFix;
    testsupport::startScreenCapture();
    keys("x");
    EXPECT_FALSE(shell::menuPass()) << "x ends the program";
    ASSERT_FALSE(capturedScreens().empty());
    // The last snapshot is the menu as drawn before the key was read; the live screen checked by
    // rowText below has already been cleared.
    const testsupport::ScreenSnapshot& menu = capturedScreens().back();
    const std::vector<std::string> expected = expectedMenu(withFix);
    // expected[0] is row 4, so row r is found at index r - 4.
    for (int r = 4; r <= 23; ++r) EXPECT_EQ(menu.row(r), expected[static_cast<std::size_t>(r - 4)]) << "row " << r;
    EXPECT_EQ(menu.row(1).substr(0, 19), std::string(19, ' '));
    EXPECT_EQ(menu.row(1).size(), 34u) << "the date, 15 characters from column 20: " << menu.row(1);
    EXPECT_EQ(menu.row(2).size(), 32u) << "the clock, 8 characters from column 25: " << menu.row(2);
    EXPECT_EQ(menu.row(2)[26], ':');
    EXPECT_EQ(menu.attributeAt(20, 1), 0x0B) << "light cyan date";
    EXPECT_EQ(menu.attributeAt(25, 2), 0x0B) << "light cyan clock";
    EXPECT_EQ(menu.attributeAt(17, 6), 0x0E) << "yellow choices";
    EXPECT_EQ(menu.attributeAt(17, 21), 0x0B) << "light cyan Exit";
    EXPECT_EQ(menu.attributeAt(17, 23), 0x0F) << "white prompt";
    EXPECT_EQ(platform::rowText(4), std::string(80, ' ')) << "the screen is cleared after the key";
  }
}

// Searches every captured screen, because the notice is drawn partway through the pass and need
// not be the last snapshot.
bool noticeWasShown() {
  for (const testsupport::ScreenSnapshot& shot : capturedScreens())
    if (shot.row(2) == " This program may have bugs" && shot.row(20) == " Please pass on program in the archived form")
      return true;
  return false;
}

TEST_F(MainMenuTest, KeysThatAreNotChoicesShowTheNoticeScreen) {
  // Besides letters and punctuation, Enter (13), Esc (27) and extended keys all lead to the
  // notice. The space queued after each one is what leaves it.
  const int notChoices[] = {'Z', 'q', '#', 13, 27, console::keyUp, console::keyF1, console::keyPageDown};
  for (int k : notChoices) {
    testsupport::startScreenCapture();
    key(k);
    keys(" "); // the key that leaves the notice screen
    EXPECT_TRUE(shell::menuPass()) << k;
    EXPECT_TRUE(noticeWasShown()) << k;
    EXPECT_EQ(platform::keysWaiting(), 0u) << k;
  }
}

TEST_F(MainMenuTest, ChoicesReturnToTheMenuWithoutTheNotice) {
  // Each choice with the keys that take it back to the menu: Take a Fix left with Esc,
  // Rework without a fix waiting for a key, the hidden fix reports doing nothing, the
  // sight planner left with Esc.
  const char* const choices[] = {"7", "8", "9", "1\x1b", "r ", "R ", "T\x1b", "t\x1b"};
  for (const char* typed : choices) {
    testsupport::startScreenCapture();
    keys(typed);
    EXPECT_TRUE(shell::menuPass()) << typed;
    EXPECT_FALSE(noticeWasShown()) << typed;
    EXPECT_EQ(platform::keysWaiting(), 0u) << typed;
  }
  keys("X");
  EXPECT_FALSE(shell::menuPass());
}

TEST_F(MainMenuTest, CtrlCAtTheMenuEndsTheProgram) {
  // EXPECT_EXIT runs menuPass in a child process, so Ctrl-C (0x03) can exit with status 0 and the
  // message while the test itself carries on.
  keys("\x03");
  EXPECT_EXIT(shell::menuPass(), ::testing::ExitedWithCode(0), "Program terminated by user");
}

} // namespace
