// The course of Take a Fix in the real program where it pages on the screen: a second
// Take a Fix that keeps the details of the first, and a fix of thirty sights, where the
// table is full and no more are asked for. The sights are worked out by ERFA for a
// known place, as in the other fix tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/fix_session.hpp"

namespace e2e {
namespace {

const sky::Place knownPlace{36.25, -14.5};
const sky::Instant fixTime{2026, 3, 11, 19, 40, 0};
const std::string dashes(70, '-');

// The page's last line: a pause's note on the bottom row is not part of it.
std::string lastLine(const Screen& s) {
  for (auto row = s.rows.rbegin(); row != s.rows.rend(); ++row)
    if (!row->empty() && *row != " Press a key to continue") return *row;
  return {};
}

SightKeys starSight(int number, const sky::Instant& when, const sky::Place& ship, const Conditions& c) {
  SightKeys s;
  s.type = '6';
  s.body = std::to_string(number);
  s.time = when;
  s.sextant = sextantReading(sky::navigationalStar(number, ship, when, {static_cast<double>(c.celsius),
                                                                        static_cast<double>(c.millibars)}),
                             c);
  return s;
}

// The screen's rows from the one holding `first` down to the last, as one text.
std::string rowsFrom(const Screen& s, const std::string& first) {
  std::string text;
  for (int r = s.rowHolding(first); r > 0 && r <= static_cast<int>(s.rows.size()); ++r) text += s.row(r) + "\n";
  return text;
}

TEST(TakeFixFlow, SecondTakeFixKeepsTheDetailsAndAsksForNewSights) {
  // The ship lies stopped at the known place; the DR is some 12 miles off it.
  const Conditions conditions{-0.8, 3, 15, 1020};
  const FixDetails details{{36.0 + 5.0 / 60, -(14.0 + 40.0 / 60)}, fixTime, 250, 12};
  FixSession session("2026-03-11 19:50:00");
  ASSERT_TRUE(session.start());
  // Sights taken at the fix time, so the course and speed run none of them on.
  ASSERT_TRUE(session.takeFix(details, conditions,
                              {starSight(27, fixTime, knownPlace, conditions),
                               starSight(18, fixTime, knownPlace, conditions),
                               starSight(6, fixTime, knownPlace, conditions)}));
  ASSERT_TRUE(session.pageThroughResults(3));

  ASSERT_TRUE(session.waitForMenu());
  const TerminalSession& t = session.terminal();
  t.type("1");
  ASSERT_TRUE(session.answer("    any other key to continue", "x"));
  // The fix as it stands, the estimate back at the DR: no fix lines, no error figures.
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) { return s.contains("Position at the Fix") && lastLine(s) == dashes; },
      "the fix page"));
  const std::string fixPage = rowsFrom(t.screen(), "Position at the Fix");
  const FixFigures shown = fixFromReport(fixPage);
  EXPECT_NEAR(shown.drLat, details.dr.latitude, 0.1 / 60) << fixPage;
  EXPECT_NEAR(shown.drLong, details.dr.longitude, 1.0 / 60) << fixPage;
  EXPECT_FALSE(shown.fixLat) << fixPage;
  EXPECT_FALSE(shown.standardError) << fixPage;
  EXPECT_FALSE(shown.drLatError) << fixPage;
  EXPECT_NE(fixPage.find("  250.0\u00B0"), std::string::npos) << fixPage;
  EXPECT_NE(fixPage.find("12.0 Knots"), std::string::npos) << fixPage;
  t.type(" ");
  ASSERT_TRUE(session.answer("  Use old Values", "\r"));
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) { return s.contains("Observation Corrections") && lastLine(s) == dashes; },
      "the page of the observing conditions"));
  const std::string conditionsPage = rowsFrom(t.screen(), "Observation Corrections");
  EXPECT_NE(conditionsPage.find("15.0\u00B0C"), std::string::npos) << conditionsPage;
  EXPECT_NE(conditionsPage.find("1020 mb"), std::string::npos) << conditionsPage;
  t.type(" ");
  ASSERT_TRUE(session.answer("  Use old values", "\r"));

  // Straight on to new sights: two other stars, at the fix time again.
  const std::vector<SightKeys> second = {starSight(26, fixTime, knownPlace, conditions),
                                         starSight(18, fixTime, knownPlace, conditions)};
  ASSERT_TRUE(session.enterSight(second[0]));
  ASSERT_TRUE(session.answer("  More sights", "y"));
  ASSERT_TRUE(session.enterSight(second[1]));
  ASSERT_TRUE(session.answer("  More sights", "n"));
  ASSERT_TRUE(session.pageThroughResults(2));

  std::string text;
  ASSERT_TRUE(session.reportToFile('9', "sights.txt", text));
  const std::vector<SightFigures> sights = sightsFromReport(text);
  ASSERT_EQ(sights.size(), 2u) << "only the new sights\n" << text;
  EXPECT_NE(sights[0].heading.find("star " + sky::navigationalStarName(26)), std::string::npos) << text;
  EXPECT_NE(sights[1].heading.find("star " + sky::navigationalStarName(18)), std::string::npos) << text;

  ASSERT_TRUE(session.reportToFile('7', "fix.txt", text));
  const FixFigures fix = fixFromReport(text);
  EXPECT_NEAR(fix.drLat, details.dr.latitude, 0.1 / 60) << text;
  EXPECT_NEAR(fix.drLong, details.dr.longitude, 1.0 / 60) << text;
  ASSERT_TRUE(fix.fixLat && fix.fixLong) << text;
  EXPECT_LT(milesBetween(*fix.fixLat, *fix.fixLong, knownPlace.latitude, knownPlace.longitude), 1.0) << text;
  EXPECT_NE(text.find("  250.0\u00B0"), std::string::npos) << text;
  EXPECT_NE(text.find("12.0 Knots"), std::string::npos) << text;

  ASSERT_TRUE(session.reportToFile('8', "conditions.txt", text));
  EXPECT_NE(text.find("-  0.8'"), std::string::npos) << text;
  EXPECT_NE(text.find("3.0 m"), std::string::npos) << text;
  EXPECT_NE(text.find("15.0\u00B0C"), std::string::npos) << text;
  EXPECT_NE(text.find("1020 mb"), std::string::npos) << text;
}

TEST(TakeFixFlow, ThirtiethSightEndsTheSightsWithoutAQuestion) {
  const Conditions conditions{0, 4, 10, 1010};
  FixSession session("2026-03-11 19:50:00");
  ASSERT_TRUE(session.start());
  const TerminalSession& t = session.terminal();
  t.type("1");
  const std::pair<std::string, std::string> steps[] = {
      {"    any other key to continue", "x"},
      {"  Enter the Latitude", latitudeKeys(36.0)},
      {"  Enter the Longitude", longitudeKeys(-14.75)},
      {"  Enter the Date", dateKeys(fixTime)},
      {"  Enter the Time (GMT) for the fix", timeKeys(fixTime)},
      {"  Enter the Course", "000\r"},
      {"  Enter the Speed", "0\r\r"},
      {"  Change details", "n"},
      {"  Enter the Index Error (minutes)", indexErrorKeys(0)},
      {"  Enter the Height of eye", "4\rM"},
      {"  Enter the Air temperature", "10\rC"},
      {"  Enter the Atmospheric pressure", "1010\r"},
      {"  Change details", "n"},
  };
  for (const auto& [prompt, keys] : steps) ASSERT_TRUE(session.answer(prompt, keys));

  // Three stars round the sky, ten times over.
  const SightKeys round[] = {starSight(27, {2026, 3, 11, 19, 36, 20}, knownPlace, conditions),
                             starSight(18, {2026, 3, 11, 19, 38, 45}, knownPlace, conditions),
                             starSight(6, {2026, 3, 11, 19, 41, 30}, knownPlace, conditions)};
  for (int k = 1; k <= 30; ++k) {
    SCOPED_TRACE("sight " + std::to_string(k));
    ASSERT_TRUE(session.enterSight(round[(k - 1) % 3]));
    if (k < 30) {
      ASSERT_TRUE(session.answer("  More sights", "y"));
    }
  }
  // Nothing typed after the thirtieth: the question stands unanswered and the first
  // sight's page follows it.
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) {
        const int heading = s.rowHolding(" 1 : Observation of");
        return heading > 1 && s.row(heading - 1) == "  More sights" && lastLine(s) == dashes;
      },
      "\"  More sights\" followed by the first sight's page"));
  ASSERT_TRUE(session.pageThroughResults(30));

  std::string text;
  ASSERT_TRUE(session.reportToFile('9', "sights.txt", text));
  EXPECT_EQ(sightsFromReport(text).size(), 30u) << text;
  ASSERT_TRUE(session.reportToFile('7', "fix.txt", text));
  const FixFigures fix = fixFromReport(text);
  ASSERT_TRUE(fix.fixLat && fix.fixLong) << text;
  EXPECT_LT(milesBetween(*fix.fixLat, *fix.fixLong, knownPlace.latitude, knownPlace.longitude), 1.0) << text;
}

} // namespace
} // namespace e2e
