// The main menu in a real terminal: its rows and colours, the date and running clock,
// the notice screen, and the keys that do nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

// "hh:mm:ss" as seconds of the day, -1 when it is not a time.
int secondsOf(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  if (text.size() != 8 || std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3) return -1;
  return (h * 60 + m) * 60 + s;
}

std::string clockShown(const Screen& s) { return s.from(2, 25); }

bool noticeShown(const Screen& s) { return s.row(2) == " This program may have bugs"; }

// The menu rows, without waiting for the clock's first tick.
bool menuShown(const Screen& s) {
  return s.from(4, 16).rfind("       Menu", 0) == 0 && s.from(23, 16).rfind(" Enter your choice :", 0) == 0;
}

TEST(MainMenu, RowsAfterStartUpHideTheFixChoices) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const Screen s = run.terminal().screen();
  const char* const rows[] = {
      /* 3 */ "",
      /* 4 */ "       Menu",
      /* 5 */ "",
      /* 6 */ " 1  : Take a Fix",
      /* 7 */ " 2  : Sun & Twilight",
      /* 8 */ " 3  : Visible Bodies",
      /* 9 */ " 4  : Time & Distance",
      /* 10 */ " 5  : Check Ephemeris",
      /* 11 */ " 6  : Direction of Sun",
      /* 12 */ "", // 7 Show Fix
      /* 13 */ "", // 8 Show Corrections
      /* 14 */ "", // 9 Show Sights
      /* 15 */ " 0  : Chart",
      /* 16 */ " T  : Sight Planner",
      /* 17 */ " S  : Navigational Stars",
      /* 18 */ " C  : Constellations",
      /* 19 */ " P  : Places",
      /* 20 */ "", // R Rework fix
      /* 21 */ " X  : Exit",
      /* 22 */ "",
      /* 23 */ " Enter your choice :",
      /* 24 */ "",
      /* 25 */ "",
  };
  for (int row = 3; row <= 25; ++row)
    EXPECT_EQ(s.row(row), rowWith(16, rows[row - 3])) << "row " << row << "\n" << s.text();
  EXPECT_EQ(s.row(1), rowWith(20, "Wed  11/03/2026")) << s.text();
  EXPECT_EQ(s.row(2).substr(0, 24), std::string(24, ' ')) << s.text();
  EXPECT_GE(secondsOf(clockShown(s)), 0) << "clock on row 2 at column 25\n" << s.text();
}

TEST(MainMenu, ClockStartsAtTheSystemTimeAndRuns) {
  KorvanixRun run;
  ASSERT_TRUE(run.start()); // the clock starts at 09:05:03
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  const int first = secondsOf(clockShown(t.screen()));
  const int started = (9 * 60 + 5) * 60 + 3;
  ASSERT_GE(first, started) << t.screen().text();
  ASSERT_LE(first, started + 30) << t.screen().text();
  EXPECT_TRUE(t.waitUntil([&](const Screen& s) { return secondsOf(clockShown(s)) > first; }, "the clock to advance"));
  EXPECT_EQ(t.screen().row(1), rowWith(20, "Wed  11/03/2026"));
}

TEST(MainMenu, DateLineKeepsTheDateTheMenuWasDrawnWith) {
  KorvanixRun run;
  Launch launch;
  launch.clockStart = "2026-03-11 23:59:57";
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  ASSERT_EQ(clockShown(t.screen()).substr(0, 6), "23:59:") << "start-up took too long for this test\n"
                                                          << t.screen().text();
  EXPECT_EQ(t.screen().row(1), rowWith(20, "Wed  11/03/2026"));

  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return clockShown(s).rfind("00:00:0", 0) == 0; }, "midnight"));
  EXPECT_EQ(t.screen().row(1), rowWith(20, "Wed  11/03/2026")) << "the date is not refreshed while waiting";

  // Drawn again after the notice screen, the menu has the new date.
  t.type("q");
  ASSERT_TRUE(t.waitUntil(noticeShown, "the notice screen"));
  t.type(" ");
  ASSERT_TRUE(run.waitForMenu());
  EXPECT_EQ(t.screen().row(1), rowWith(20, "Thu  12/03/2026")) << t.screen().text();
}

// The colour escapes tmux records: 16-colour SGR codes, or the VGA palette as RGB when
// the terminal announces true colour.
TEST(MainMenu, ColoursAreYellowLightCyanAndWhite) {
  struct Expected {
    int row;
    const char* text;
    const char* sixteen;
    const char* rgb;
  };
  const Expected yellow{4, "       Menu", "\x1b[93m", "\x1b[38;2;255;255;85m"};
  const Expected choice{6, " 1  : Take a Fix", "\x1b[93m", "\x1b[38;2;255;255;85m"};
  const Expected exitChoice{21, " X  : Exit", "\x1b[96m", "\x1b[38;2;85;255;255m"};
  const Expected prompt{23, " Enter your choice :", "\x1b[97m", "\x1b[38;2;255;255;255m"};
  const Expected date{1, "Wed  11/03/2026", "\x1b[96m", "\x1b[38;2;85;255;255m"};
  const Expected clock{2, "09:0", "\x1b[96m", "\x1b[38;2;85;255;255m"};
  for (bool trueColour : {false, true}) {
    SCOPED_TRACE(trueColour ? "COLORTERM=truecolor" : "16 colours");
    KorvanixRun run;
    Launch launch;
    launch.trueColour = trueColour;
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.reachMenu());
    for (const Expected& e : {yellow, choice, exitChoice, prompt, date, clock}) {
      const std::string row = run.terminal().rowWithColours(e.row);
      const std::string wanted = std::string(trueColour ? e.rgb : e.sixteen) + e.text;
      EXPECT_NE(row.find(wanted), std::string::npos) << "row " << e.row << ": " << testing::PrintToString(row);
    }
  }
}

// The notes say how values are typed, then what the ephemeris in use is and how good;
// with --classic they are the notes of the classic formulas, as they always were.
TEST(MainMenu, NoticeScreenShowsTheConventionsOfEntryAndTheEphemerisInUse) {
  const char* const conventions[] = {
      "",
      " This program may have bugs",
      " Always have a NAUTICAL ALMANAC and check some details",
      " Always write down the details when you take a fix",
      " All times are GMT , UT . DO NOT use local time.",
      " So are the dates - defaults are calculated from the system",
      " Dates : dd mm yy(yy)   Times : hh mm ss",
      " Latitude  : dd mm N/S or dd.d N/S",
      " Longitude : ddd mm E/W or ddd.d E/W",
      " Index Error : +/- mm.m  Off = +",
      " Course : ddd    Speed : xx (knots,kph,mph)",
      " Temp : xx (C) (for Centigrade) , xx F (for Farenheit)",
      " Pressure : xxxx (millibars)",
      " Height of eye : xx (feet,metres)",
  };
  const struct {
    bool classic;
    std::vector<std::string> rest; // rows 15 to 20
  } cases[] = {
      {false,
       {" Sources : planets VSOP87B, Moon ELP/MPP02 (fitted to DE405), stars J2000",
        " Sidereal time, precession-nutation (IAU 2000B), aberration : ERFA",
        " Accuracy : Sun, Moon, planets and stars within 0.1' from 1950 to 2050;",
        " Pluto, Ceres and Vesta from their osculating elements, less accurate",
        " Faults : see \"Reporting a fault\" in README.md (share/doc/korvanix)",
        " Please pass on program in the archived form"}},
      {true,
       {" If you find bugs, please send me the full details",
        " Sources : Compact Data for 86-90,Naut & Astro Almanac 89,Astro Supp 61",
        " Planetary data at present only from Oscultating Elements",
        " Planetary data liable to be grossly inaccurate", " Timespan for other bodies : 1950 - 2050",
        " Please pass on program in the archived form"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classic ? "classic" : "precise");
    KorvanixRun run;
    Launch launch;
    if (c.classic) launch.arguments = {"--classic"};
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.reachMenu());
    run.terminal().type("?");
    ASSERT_TRUE(run.terminal().waitUntil(noticeShown, "the notice screen"));
    const Screen s = run.terminal().screen();
    for (int row = 1; row <= 14; ++row)
      EXPECT_EQ(s.row(row), conventions[row - 1]) << "row " << row << "\n" << s.text();
    for (int row = 15; row <= 20; ++row)
      EXPECT_EQ(s.row(row), c.rest[static_cast<std::size_t>(row - 15)]) << "row " << row << "\n" << s.text();
    EXPECT_EQ(s.row(21).rfind(" ", 0), 0u) << "the distribution files on row 21\n" << s.text();
    EXPECT_GT(s.row(21).size(), 1u) << s.text();
    EXPECT_EQ(s.row(22), "") << s.text();
  }
}

// Each key shows the notice screen, and the same key takes it away again: the menu
// comes back, so an escape sequence is swallowed whole by the notice screen too.
TEST(MainMenu, KeysThatAreNoChoiceShowTheNoticeScreen) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  const struct {
    const char* key;
    bool literal;
  } keys[] = {
      {"q", true},     {"Enter", false}, {"Escape", false}, {"Up", false}, {"Right", false}, {"Home", false},
      {"End", false},  {"NPage", false}, {"DC", false},     {"F1", false}, {"F10", false},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    const auto press = [&] { k.literal ? t.type(k.key) : t.keys({k.key}); };
    press();
    ASSERT_TRUE(t.waitUntil(noticeShown, "the notice screen"));
    press();
    ASSERT_TRUE(t.waitUntil(menuShown, "the menu"));
  }
  // Had a key left anything behind, X would only clear a notice screen.
  t.type("X");
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
}

// Each key that should do nothing is followed by "?", which shows the notice screen, and
// then by a blank, which takes it away. Had the key shown the notice screen itself, "?"
// would have taken it away and the blank would leave the notice screen up.
TEST(MainMenu, HiddenFixChoicesDoNothing) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  for (const char* key : {"7", "8", "9"}) {
    SCOPED_TRACE(key);
    t.type(key);
    t.type("?");
    ASSERT_TRUE(t.waitUntil(noticeShown, "the notice screen"));
    t.type(" ");
    ASSERT_TRUE(t.waitUntil(menuShown, "the menu"));
  }
}

// Until the chart is built, its choice comes straight back to the menu. The key and a
// final "?" arrive together: a key that showed the notice screen would swallow the "?"
// with its wait for a key, and the notice screen would not stay up.
TEST(MainMenu, ChartChoiceAsksTheMapCentreWithoutAFix) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  t.type("0");
  ASSERT_TRUE(t.waitForText("   World Map !"));
  EXPECT_TRUE(t.waitForText("  Enter the Latitude"));
}

} // namespace
} // namespace e2e
