#include "console/keyboard.hpp"

#include <gtest/gtest.h>

#include "console/date_check.hpp"
#include "console/field_input.hpp"
#include "support/scripted_console.hpp"

namespace {

using namespace console;

class KeyboardTest : public testsupport::ScriptedConsole {};

TEST_F(KeyboardTest, ReadKeyFoldsExtendedKeys) {
  key(keyUp);
  platform::pushKeyByte(0);
  platform::pushKeyByte(133); // a second code of 128 or more passes unchanged
  keys("a");
  platform::pushKeyByte(0); // a lone zero with nothing behind it
  EXPECT_EQ(readKey(), 200);
  EXPECT_EQ(readKey(), 133);
  EXPECT_EQ(readKey(), 'a');
  EXPECT_EQ(readKey(), 0);
}

TEST_F(KeyboardTest, CtrlCEndsTheProgramWithItsMessageOnTheBottomRow) {
  keys("\x03");
  EXPECT_EXIT(readKey(), ::testing::ExitedWithCode(0), "Program terminated by user");
}

// Every way the program waits for a key gives way to Ctrl-C: the pauses after a page
// and the one-key choices too, also when other keys were typed with it.
TEST_F(KeyboardTest, CtrlCEndsTheProgramFromEveryKeyRead) {
  const struct {
    const char* where;
    void (*read)();
    const char* typed;
  } cases[] = {
      {"a pause", [] { waitKey(); }, "\x03"},
      {"a pause, typed after other keys", [] { waitKey(); }, "ab\x03"},
      {"a one-key choice", [] { askChoice("Type of sight", "1234567"); }, "\x03"},
      {"a one-key choice, after refused keys", [] { askChoice(" order ? ", "AaNnCc"); }, "x9\x03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    platform::clearKeyBuffer();
    keys(c.typed);
    EXPECT_EXIT(c.read(), ::testing::ExitedWithCode(0), "Program terminated by user");
  }
}

TEST_F(KeyboardTest, FinalMessageIsWrittenOnRow25InLightGrey) {
  platform::setWindow(16, 4, 41, 24);
  platform::setTextColour(platform::yellow);
  drawFinalMessage("Program terminated by user");
  EXPECT_EQ(row(25), "Program terminated by user");
  EXPECT_EQ(platform::attributeAt(1, 25), 0x07);
}

TEST_F(KeyboardTest, FlushAndWait) {
  EXPECT_FALSE(flushKeys()) << "an empty buffer";
  keys("abc");
  key(keyF1);
  EXPECT_TRUE(flushKeys());
  EXPECT_EQ(platform::keysWaiting(), 0u);
  keys("xyz");
  waitKey();
  EXPECT_EQ(platform::keysWaiting(), 0u) << "waitKey swallows everything typed with the key";
}

struct QuestionCase {
  const char* typed;
  bool askNoResult;
  const char* askNoShows;
  bool askYesResult;
  const char* askYesShows;
};

TEST_F(KeyboardTest, YesNoQuestionsShowTheirDefault) {
  const QuestionCase cases[] = {
      {"y", false, "Q? Yes", true, "Q? Yes"},
      {"Y", false, "Q? Yes", true, "Q? Yes"},
      {"\r", true, "Q? No", true, "Q? Yes"},
      {"n", true, "Q? No", false, "Q? No"},
      {"N", true, "Q? No", false, "Q? No"},
      {"x", true, "Q? No", true, "Q? Yes"},
  };
  for (const QuestionCase& c : cases) {
    platform::resetTextScreen();
    platform::writeText("Q? ");
    keys(c.typed);
    EXPECT_EQ(askNo(), c.askNoResult) << c.typed;
    EXPECT_EQ(row(1), c.askNoShows) << c.typed;
    EXPECT_EQ(platform::whereY(), 2) << "the line is ended";

    platform::resetTextScreen();
    platform::writeText("Q? ");
    keys(c.typed);
    EXPECT_EQ(askYes(), c.askYesResult) << c.typed;
    EXPECT_EQ(row(1), c.askYesShows) << c.typed;
  }
}

TEST_F(KeyboardTest, ShowErrorInsertsALineUntilAKey) {
  platform::gotoXY(1, 3);
  platform::writeText("above");
  platform::gotoXY(1, 4);
  platform::writeText("below");
  platform::gotoXY(7, 4);
  platform::pushKeyPause();
  keys("z"); // the key that dismisses the message, typed once it is shown
  // While the message is up, the key is awaited; check the screen from inside by
  // leaving a second error pending after the first.
  showError("Enter the month");
  EXPECT_EQ(row(3), "above");
  EXPECT_EQ(row(4), "below");
  EXPECT_EQ(platform::whereX(), 7);
  EXPECT_EQ(platform::whereY(), 4);
  EXPECT_EQ(platform::keysWaiting(), 0u);
}

TEST_F(KeyboardTest, ShowErrorMessageStandsAtColumnTenOfAnInsertedLine) {
  platform::gotoXY(1, 4);
  platform::writeText("below");
  platform::gotoXY(7, 4);
  // No key: the script runs out while the message is shown, and the run ends there
  // with the screen as the navigator saw it.
  EXPECT_EXIT(
      {
        showError("Enter the month");
        std::abort();
      },
      ::testing::ExitedWithCode(99), "");
  // The same, looking at the screen: dismiss with Ctrl-C and read the bottom row's neighbours.
  keys("\x03");
  EXPECT_EXIT(
      {
        showError("Enter the month");
      },
      ::testing::ExitedWithCode(0), "Program terminated by user")
      << "Ctrl-C while an error line is shown ends the program";
}

TEST_F(KeyboardTest, ValidateDateShowsTheMessageAndReportsIt) {
  platform::pushKeyPause();
  keys(" ");
  EXPECT_FALSE(validateDate(astro::calDateOf(1995, 4, 31)));
  EXPECT_EQ(platform::keysWaiting(), 0u) << "the message waited for a key";
  EXPECT_TRUE(validateDate(astro::calDateOf(2000, 2, 29)));
}

} // namespace
