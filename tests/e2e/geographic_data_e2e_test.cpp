// The committed geographic data as a navigator meets it: every kind of place loaded at
// start, then looked up in the places listing (menu choice P) page by page; and a start
// that loads nothing but the coast.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

std::string lastNonEmptyRow(const Screen& s) {
  for (auto row = s.rows.rbegin(); row != s.rows.rend(); ++row)
    if (!row->empty()) return *row;
  return {};
}

bool atPagePrompt(const Screen& s) { return lastNonEmptyRow(s) == " Press Esc to end"; }

struct Listed {
  bool found = false;
  double lat = 0, lon = 0; // degrees, north and east positive
};

// A listing row "   dd° mm N  ddd° mm W  name" read back (minutes padded with a blank).
Listed readRow(const std::string& row) {
  static const std::regex pattern("^ +(\\d+)° +(\\d+) ([NS]) +(\\d+)° +(\\d+) ([EW])  ");
  std::smatch m;
  Listed listed;
  if (!std::regex_search(row, m, pattern)) return listed;
  listed.found = true;
  listed.lat = (std::stod(m[1]) + std::stod(m[2]) / 60) * (m[3] == "S" ? -1 : 1);
  listed.lon = (std::stod(m[4]) + std::stod(m[5]) / 60) * (m[6] == "W" ? -1 : 1);
  return listed;
}

// From the main menu: P, the kind's letter and the start letter, then a key at each page
// until `name` is on the screen; Esc ends the listing and the menu comes back.
Listed lookUp(const KorvanixRun& run, char kind, char letter, const std::string& name) {
  const TerminalSession& t = run.terminal();
  Listed listed;
  const auto step = [](const testing::AssertionResult& done) {
    EXPECT_TRUE(done);
    return static_cast<bool>(done);
  };
  if (!step(run.waitForMenu())) return listed;
  t.type("P");
  if (!step(t.waitForText("Enter the letter"))) return listed;
  t.type(std::string(1, kind));
  if (!step(t.waitForText("Enter start letter :"))) return listed;
  t.type(std::string(1, letter));
  const std::string entry = "  " + name;
  const auto shown = [&](const Screen& s) {
    for (const std::string& row : s.rows)
      if (row.size() >= entry.size() && row.compare(row.size() - entry.size(), entry.size(), entry) == 0) return true;
    return false;
  };
  for (int page = 0; page < 40; ++page) {
    if (!step(t.waitUntil([&](const Screen& s) { return shown(s) || atPagePrompt(s); }, name + " or the page prompt")))
      return listed;
    const Screen s = t.screen();
    if (shown(s)) {
      for (const std::string& row : s.rows)
        if (row.size() >= entry.size() && row.compare(row.size() - entry.size(), entry.size(), entry) == 0)
          listed = readRow(row);
      break;
    }
    const std::string before = s.text();
    t.type(" ");
    if (!step(t.waitUntil([&](const Screen& now) { return now.text() != before; }, "the next page"))) return listed;
  }
  t.keys({"Escape"});
  EXPECT_TRUE(run.waitForMenu());
  return listed;
}

double milesApart(const Listed& a, double lat, double lon) {
  const double r = std::acos(-1.0) / 180;
  const double c = std::sin(a.lat * r) * std::sin(lat * r) + std::cos(a.lat * r) * std::cos(lat * r) * std::cos((a.lon - lon) * r);
  return std::acos(std::min(1.0, c)) / r * 60;
}

TEST(GeographicData, EveryKindOfPlaceIsListedWhereItIs) {
  KorvanixRun run;
  ASSERT_TRUE(run.useCommittedData());
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.answerQuestions("yyyy"));

  const Listed southampton = lookUp(run, 'P', 'S', "Southampton");
  ASSERT_TRUE(southampton.found);
  EXPECT_LE(milesApart(southampton, 50 + 54 / 60.0, -(1 + 24 / 60.0)), 2); // 50°54'N 001°24'W

  struct Place {
    char kind, letter;
    const char* name;
    double lat, lon, withinNm;
  };
  const Place places[] = {
      {'O', 'B', "Bay of Biscay", 45.0, -4.0, 90},
      {'O', 'E', "English Channel", 50.2, -2.0, 60},
      {'O', 'S', "Strait of Gibraltar", 35.95, -5.6, 10},
      {'T', 'P', "Paris", 48.857, 2.352, 5},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    const Listed listed = lookUp(run, p.kind, p.letter, p.name);
    ASSERT_TRUE(listed.found) << run.terminal().screen().text();
    EXPECT_LE(milesApart(listed, p.lat, p.lon), p.withinNm) << listed.lat << " " << listed.lon;
  }
  // France's label lies in France, well away from its coasts and borders.
  const Listed france = lookUp(run, 'C', 'F', "France");
  ASSERT_TRUE(france.found);
  EXPECT_GT(france.lat, 44.5);
  EXPECT_LT(france.lat, 48.5);
  EXPECT_GT(france.lon, 0.0);
  EXPECT_LT(france.lon, 5.5);

  run.terminal().type("X");
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
}

TEST(GeographicData, NoToEveryQuestionLeavesTheCoastAndNoPlaces) {
  KorvanixRun run;
  ASSERT_TRUE(run.useCommittedData());
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.answerQuestions("nnnn"));
  ASSERT_TRUE(run.waitForMenu());
  const TerminalSession& t = run.terminal();
  t.type("P");
  ASSERT_TRUE(t.waitForText("Enter the letter"));
  const Screen s = t.screen();
  EXPECT_FALSE(s.contains("Ports") || s.contains("Ocean details") || s.contains("Countries")) << s.text();
  t.type("P"); // ports were not loaded: back to the menu
  ASSERT_TRUE(run.waitForMenu());
  t.type("X");
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
}

} // namespace
} // namespace e2e
