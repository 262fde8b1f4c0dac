// The almanac services in a real terminal: the twilight report sent to a report file,
// the time-and-distance screen filled item by item, and the visible-bodies listing
// paged on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "data_writer.hpp"
#include "e2e/chart_session.hpp"
#include "e2e/file_text.hpp"
#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

// Waits for `prompt` on the screen, then types `keys`.
testing::AssertionResult answer(const TerminalSession& t, const std::string& prompt, const std::string& keys) {
  testing::AssertionResult shown = t.waitForText(prompt);
  if (shown) t.type(keys);
  return shown;
}

// Row `row` starts with `text`.
auto rowStarts(int row, const std::string& text) {
  return [row, text](const Screen& s) { return s.row(row).rfind(text, 0) == 0; };
}

TEST(AlmanacServices, TwilightReportGoesToAFileAsTheScreenShowedIt) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  t.type("2");
  ASSERT_TRUE(answer(t, "  Enter the Latitude", "50\r30\rN"));
  ASSERT_TRUE(answer(t, "  Enter the Longitude", "1\r15\rW"));
  ASSERT_TRUE(answer(t, "  Enter the Date", "1\r1\r2000\r"));
  ASSERT_TRUE(t.waitForText(" Press F for output to file or P for printer"));
  const Screen shown = t.screen();
  t.type("f");
  ASSERT_TRUE(answer(t, " Enter filename :", "twilight.txt\r"));
  ASSERT_TRUE(run.waitForMenu());

  const std::vector<std::string> file = trimmedLinesOf(contentsOf(run.workingDirectory() + "/twilight.txt"));
  ASSERT_EQ(file.size(), 22u) << contentsOf(run.workingDirectory() + "/twilight.txt");
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(file[r - 1], shown.row(r)) << "row " << r << "\n" << shown.text();
  EXPECT_EQ(file[1], "  The Date                              is : Sat 01/01/2000");
  EXPECT_EQ(file[2], "  The Latitude                          is :    50° 30.0' N");
  EXPECT_EQ(file[8], "  Sunrise occurs at                        . 08:06 UT on Sat 01/01/2000");
  EXPECT_EQ(file[10], "  Noon occurs at                           . 12:08 UT on Sat 01/01/2000");
  EXPECT_EQ(file[13], "  Sunset occurs at                         . 16:11 UT on Sat 01/01/2000");
  EXPECT_EQ(file[19], "  The Sun is up for                        .  8 hr  5 min");
  EXPECT_EQ(file[21], std::string(70, '-'));
}

TEST(AlmanacServices, TimeAndDistanceFilledFromPositionDistanceCourseSpeedAndTime) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  const std::string prompt = "           Enter letter of item to change :";
  t.type("4");
  ASSERT_TRUE(t.waitUntil(rowStarts(23, prompt), "the time-and-distance screen"));
  EXPECT_EQ(t.screen().row(2), "                 Time & Distance");

  // Each entry: its letter, its prompt on row 24, the value, then the new screen.
  auto entry = [&](const std::string& letter, const std::string& name, const std::string& keys, int row,
                   const std::string& shows) {
    t.type(letter);
    testing::AssertionResult asked = t.waitUntil(rowStarts(24, "  Enter the " + name), "the prompt for " + name);
    if (!asked) return asked;
    t.type(keys);
    return t.waitUntil([&](const Screen& s) { return s.row(row) == shows && s.row(23) == prompt; },
                       "row " + std::to_string(row) + " to show \"" + shows + "\"");
  };
  ASSERT_TRUE(entry("a", "Latitude", "50\r0\rN", 5, "   A Lat :  50°  0 N              E Lat :"));
  ASSERT_TRUE(entry("b", "Longitude", "1\r15\rW", 6, "   B Long:   1° 15 W              F Long:"));
  ASSERT_TRUE(entry("i", "Distance", "120\r\r", 10, "           I Distance :   120.0 Nautical miles"));
  ASSERT_TRUE(entry("j", "Course", "90\r", 11, "           J Course   :  90.0°"));
  Screen s = t.screen();
  EXPECT_EQ(s.row(5), "   A Lat :  50°  0 N              E Lat :  50°  0 N") << s.text();
  EXPECT_EQ(s.row(6), "   B Long:   1° 15 W              F Long:   1° 52 E") << s.text();
  EXPECT_EQ(s.row(15), "Great Circle Distance :   120.0 Nautical miles") << s.text();
  EXPECT_EQ(s.row(16), "Great Circle Course   :  88.8°") << s.text();
  EXPECT_EQ(s.row(17), "Great Circle Gain     :") << "no speed yet";

  ASSERT_TRUE(entry("k", "Speed", "12\r\r", 12, "           K Speed    :  12.0 Knots"));
  s = t.screen();
  EXPECT_EQ(s.row(13), "           L Time     :  0d 10h  0m") << s.text();
  EXPECT_EQ(s.row(17), "Great Circle Gain     :  0d  0h  0m") << s.text();

  ASSERT_TRUE(entry("c", "Date", "31\r1\r2026\r", 7, "   C Date: 31/01/2026             G Date:"));
  ASSERT_TRUE(entry("d", "Time (Universal Time)", "23\r0\r0\r", 8,
                    "   D Time: 23:00:00               H Time: 09:00:00"));
  s = t.screen();
  EXPECT_EQ(s.row(7), "   C Date: 31/01/2026             G Date: 01/02/2026") << s.text();

  t.type("x");
  EXPECT_TRUE(run.waitForMenu());
}

// A body catalogue whose navigational stars stand near the north celestial pole, so
// that from 50 N all 57 and the pole star are up at any hour.
void starsRoundThePole(const std::string& path) {
  std::vector<uint8_t> bytes(astro::almanacRecordSize * astro::almanacCapacity, 0);
  for (int code = 0; code < astro::almanacCapacity; ++code) {
    astro::AlmanacRecord r;
    if (code == 1 || code == 2) {
      r.name = code == 1 ? "Sun" : "Moon";
    } else if (code >= 11 && code <= 67) {
      r.name = "Star " + std::to_string(code);
      r.decCoeff[0] = 85;
      r.magnitude = static_cast<int16_t>(code * 5);
    } else if (code == 68) {
      r.name = "Pole star";
      r.decCoeff[0] = 1; // polar distance
    } else {
      continue;
    }
    astro::encodeAlmanacRecord(r, bytes.data() + code * astro::almanacRecordSize);
  }
  ASSERT_TRUE(datawriter::writeBytes(path, bytes.data(), bytes.size()));
}

TEST(AlmanacServices, VisibleBodiesPageSixteenToTheScreen) {
  KorvanixRun run;
  starsRoundThePole(run.dataFile("ALMANAC.BIN"));
  // The classic mode computes the stars from these made-up series, as the listing needs.
  Launch classic;
  classic.arguments = {"--classic"};
  ASSERT_TRUE(run.start(classic));
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  t.type("3");
  ASSERT_TRUE(t.waitForText("  Visible bodies"));
  ASSERT_TRUE(answer(t, "  Enter the Latitude", "50\r0\rN"));
  ASSERT_TRUE(answer(t, "  Enter the Longitude", "0\r0\rE"));
  ASSERT_TRUE(answer(t, "  Enter the Date", "21\r6\r2026\r"));
  ASSERT_TRUE(answer(t, "  Enter the Time", "23\r0\r0\r"));
  ASSERT_TRUE(answer(t, "  All stars  ", "n"));
  // After the sky view (drawn in the terminal with symbols) the listing follows.
  ASSERT_TRUE(answer(t, "  Do you want the graphics  ", "\r"));
  ASSERT_TRUE(t.waitUntil(chartInTerminal, "the sky view drawn with symbols"));
  t.keys({"Escape"});

  // Pages of 16 bodies, rows 6 to 21 under the five rows of the header, each left with a
  // key: the Moon when it is up, the stars in code order, and the pole star.
  std::vector<std::string> listed;
  std::string previousFirst;
  for (int page = 0; page < 4; ++page) {
    ASSERT_TRUE(t.waitUntil(
        [&](const Screen& s) {
          return s.row(2).find("Visible bodies at Lat  50°  0 N, Long   0°  0 E") != std::string::npos &&
                 s.row(5).find("---") != std::string::npos && s.row(6) != "" &&
                 s.row(6) != previousFirst;
        },
        "page " + std::to_string(page + 1)));
    const Screen s = t.screen();
    previousFirst = s.row(6);
    EXPECT_NE(s.row(3).find("At 23:00 UT on Sun 21/06/2026"), std::string::npos) << s.text();
    EXPECT_EQ(s.row(4), std::string(23, ' ') + "Body     Mag      Altitude      Azimuth") << s.text();
    int lines = 0;
    for (int r = 6; r <= 25 && !s.row(r).empty(); ++r) {
      listed.push_back(s.row(r));
      ++lines;
    }
    if (page < 3) {
      EXPECT_EQ(lines, 16) << s.text();
    }
    t.type(" ");
  }
  ASSERT_TRUE(t.waitForText(" Press F for output to file or P for printer"));
  EXPECT_NE(listed.back().find("Pole star"), std::string::npos);
  int stars = 0;
  for (const std::string& line : listed) {
    if (line.find("Star ") == std::string::npos) continue;
    if (stars == 0) {
      EXPECT_EQ(line.substr(0, 27), std::string(20, ' ') + "Star 11") << "the stars in code order";
    }
    ++stars;
  }
  EXPECT_EQ(stars, 57);
  t.type("\r");
  EXPECT_TRUE(run.waitForMenu());
}

// A star catalogue of `count` named stars round the north celestial pole.
void catalogueRoundThePole(const std::string& path, int count) {
  std::vector<uint8_t> bytes(astro::starRecordSize * (count + 10), 0);
  for (int n = 11; n <= count + 10; ++n) {
    astro::StarRecord r;
    r.name = "Cat " + std::to_string(n);
    r.constellation = 10;
    r.ra = n;
    r.dec = 80;
    r.magnitude = 450;
    astro::encodeStarRecord(r, bytes.data() + (n - 1) * astro::starRecordSize);
  }
  ASSERT_TRUE(datawriter::writeBytes(path, bytes.data(), bytes.size()));
}

// One printed page of 52 lines is as much as two screens of 23 (52 / 23 = 2.26): the
// screen shows two pages and stops, though stars remain.
TEST(AlmanacServices, AllStarsShowAsManyScreensAsThePrintedPages) {
  shell::Configuration config = datawriter::placeholderConfiguration();
  config.starCount = 60;
  KorvanixRun run(config);
  catalogueRoundThePole(run.dataFile("STAR.BIN"), 60);
  // The classic mode places these made-up catalogue stars where STAR.BIN puts them.
  Launch classic;
  classic.arguments = {"--classic"};
  ASSERT_TRUE(run.start(classic));
  ASSERT_TRUE(run.reachMenu());
  const TerminalSession& t = run.terminal();
  t.type("3");
  ASSERT_TRUE(answer(t, "  Enter the Latitude", "50\r0\rN"));
  ASSERT_TRUE(answer(t, "  Enter the Longitude", "0\r0\rE"));
  ASSERT_TRUE(answer(t, "  Enter the Date", "21\r6\r2026\r"));
  ASSERT_TRUE(answer(t, "  Enter the Time", "23\r0\r0\r"));
  ASSERT_TRUE(answer(t, "  All stars  ", "\r"));
  ASSERT_TRUE(answer(t, "  Do you want the graphics  ", "n"));
  ASSERT_TRUE(answer(t, "  Output  ", "y"));
  ASSERT_TRUE(answer(t, "  Enter the number of pages of output", "1\r"));

  for (const char* first : {"Cat 11", "Cat 27"}) {
    ASSERT_TRUE(t.waitUntil(rowStarts(6, std::string(21, ' ') + first), std::string("the page from ") + first));
    EXPECT_NE(t.screen().row(21).find("Cat "), std::string::npos) << "16 stars a page\n" << t.screen().text();
    t.type(" ");
  }
  ASSERT_TRUE(t.waitForText(" Press F for output to file or P for printer"));
  EXPECT_FALSE(t.screen().contains("Cat 43"));
  t.type("\r");
  EXPECT_TRUE(run.waitForMenu());
}

} // namespace
} // namespace e2e
