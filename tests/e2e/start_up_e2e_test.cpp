// Start-up as the navigator sees it: the title screen, the geographic-data questions,
// where the data files are found, and a terminal that is too small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_writer.hpp"
#include "e2e/korvanix_run.hpp"

namespace e2e {
namespace {

bool startsAt(const Screen& s, int row, int column, const std::string& text) {
  return s.from(row, column).rfind(text, 0) == 0;
}

TEST(StartUp, TitleScreenShowsProgressAndFirstQuestion) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.terminal().waitUntil([](const Screen& s) { return startsAt(s, 14, 10, "Read Port data ?"); },
                                       "the first question"));
  const Screen s = run.terminal().screen();
  const struct {
    int row;
    const char* text;
  } rows[] = {
      {1, ""},
      {2, ""},
      {3, "Celestial Navigation Program"},
      {4, "      KORVANIX v1.5"},
      {6, "    Precise ephemeris"},
      {7, "    Map Version"},
      {8, ""},
      {9, "    Reading constants"},
      {10, "    Reading Almanac data"},
      {11, "    Reading Planetary data"},
      {12, "    Reading Constellations"},
      {13, "    Reading Stars data"},
      {14, "Read Port data ?            No"},
      {15, ""},
  };
  for (const auto& r : rows) EXPECT_EQ(s.row(r.row), rowWith(10, r.text)) << "row " << r.row << "\n" << s.text();
  EXPECT_NE(s.row(5), "") << "the maker's notice on row 5";
}

TEST(StartUp, AnythingButYKeepsNoForEveryQuestion) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  const TerminalSession& t = run.terminal();
  // n, Enter, another letter and lower-case n: each leaves "No" and moves on.
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return startsAt(s, 14, 10, "Read Port data ?"); }, "ports question"));
  t.type("n");
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return startsAt(s, 15, 10, "Read Ocean data ?"); }, "ocean question"));
  EXPECT_EQ(t.screen().row(14), rowWith(10, "Read Port data ?            No"));
  t.keys({"Enter"});
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return startsAt(s, 16, 10, "Read Country & City data ?"); },
                          "country question"));
  EXPECT_EQ(t.screen().row(15), rowWith(10, "Read Ocean data ?           No"));
  t.type("q");
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return startsAt(s, 18, 10, "Coastal resolution (High) :"); },
                          "coast question"));
  const Screen s = t.screen();
  EXPECT_EQ(s.row(16), rowWith(10, "Read Country & City data ?  No"));
  EXPECT_EQ(s.row(17), "") << "no city data read";
  EXPECT_EQ(s.row(18), rowWith(10, "Coastal resolution (High) : No"));
  t.type("n");
  EXPECT_TRUE(run.waitForMenu());
}

TEST(StartUp, YesReadsEachKindOfPlace) {
  shell::Configuration config = datawriter::placeholderConfiguration();
  config.portCount = 3;
  config.oceanCount = 2;
  config.countryCount = 2;
  config.cityCount = 4;
  config.coast1Count = 3000;
  config.coast2Count = 100;
  KorvanixRun run(config);
  ASSERT_TRUE(run.start());
  ASSERT_TRUE(run.answerQuestions("Yyy")); // upper and lower case both accept
  const TerminalSession& t = run.terminal();
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return startsAt(s, 18, 10, "Coastal resolution (High) :"); },
                          "coast question"));
  const Screen s = t.screen();
  EXPECT_EQ(s.row(14), rowWith(10, "    Reading Port data")) << s.text();
  EXPECT_EQ(s.row(15), rowWith(10, "    Reading Ocean Data")) << s.text();
  EXPECT_EQ(s.row(16), rowWith(10, "    Reading Country Data")) << s.text();
  EXPECT_EQ(s.row(17), rowWith(10, "    Reading City Data")) << s.text();
  EXPECT_EQ(s.row(18), rowWith(10, "Coastal resolution (High) : No")) << s.text();
  t.type("Y");
  EXPECT_TRUE(run.waitForMenu());
}

// Keys typed ahead answer the questions in turn, but what is left when loading ends is
// thrown away: the "q" must not reach the menu. Had it reached it, the notice screen
// would have come up and the "?" would only take it away again.
TEST(StartUp, KeysTypedAheadAnswerTheQuestionsButDoNotReachTheMenu) {
  KorvanixRun run;
  ASSERT_TRUE(run.start());
  const TerminalSession& t = run.terminal();
  ASSERT_TRUE(t.waitUntil([](const Screen& s) { return startsAt(s, 14, 10, "Read Port data ?"); }, "ports question"));
  t.type("nnnnq");
  ASSERT_TRUE(run.waitForMenu());
  t.type("?");
  EXPECT_TRUE(t.waitUntil([](const Screen& s) { return s.row(2) == " This program may have bugs"; },
                          "the notice screen for \"?\""));
}

// Which geographic files start-up reads, seen through a file that is missing: a file that
// is read stops the program naming it; a file that is not read may be absent. When it
// stops, the last frame (kept by turning tmux's alternate screen off) shows the row it
// was reading.
struct GeographicCase {
  const char* what;
  const char* answers; // up to the question whose file is missing
  int coast1Count, coast2Count;
  std::vector<std::string> removed;
  const char* stopsNaming; // nullptr: the menu is reached
  const char* lastRowText; // the text at column 10 of the row being read when it stops
};

TEST(StartUp, GeographicFilesReadFollowTheAnswers) {
  const GeographicCase cases[] = {
      {"No everywhere needs only the low-resolution coast", "nnnn", 3000, 100,
       {"PORT.BIN", "OCEAN.BIN", "COUNTRY.BIN", "CITY.BIN", "COAST1.BIN"}, nullptr, nullptr},
      {"ports", "y", 3000, 100, {"PORT.BIN"}, "PORT.BIN", "    Reading Port data"},
      {"ocean features", "ny", 3000, 100, {"OCEAN.BIN"}, "OCEAN.BIN", "    Reading Ocean Data"},
      {"cities come after countries", "nny", 3000, 100, {"CITY.BIN"}, "CITY.BIN", "    Reading City Data"},
      {"low-resolution coast", "nnnn", 3000, 100, {"COAST2.BIN"}, "COAST2.BIN",
       "    Reading Coast Data      200 mile resolution"},
      {"high-resolution coast", "nnny", 3000, 100, {"COAST2.BIN", "COAST1.BIN"}, "COAST1.BIN",
       "    Reading Coast Data      100 mile resolution"},
      {"a high-resolution coast of 2500 points is read from COAST2.BIN", "nnny", 2500, 2500, {"COAST2.BIN"},
       "COAST2.BIN", "    Reading Coast Data      100 mile resolution"},
      {"a high-resolution coast of 2500 points needs no COAST1.BIN", "nnny", 2500, 2500, {"COAST1.BIN"}, nullptr,
       nullptr},
  };
  for (const GeographicCase& c : cases) {
    SCOPED_TRACE(c.what);
    shell::Configuration config = datawriter::placeholderConfiguration();
    config.portCount = 3;
    config.oceanCount = 2;
    config.countryCount = 2;
    config.cityCount = 4;
    config.coast1Count = static_cast<int16_t>(c.coast1Count);
    config.coast2Count = static_cast<int16_t>(c.coast2Count);
    KorvanixRun run(config);
    for (const std::string& name : c.removed) std::remove(run.dataFile(name).c_str());
    Launch launch;
    launch.keepFinalScreen = c.stopsNaming != nullptr;
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.answerQuestions(c.answers));
    if (c.stopsNaming == nullptr) {
      EXPECT_TRUE(run.waitForMenu());
      continue;
    }
    ASSERT_TRUE(run.waitForExit());
    EXPECT_NE(run.exitStatus(), 0);
    EXPECT_TRUE(run.terminalRestored());
    const Screen s = run.terminal().screen();
    EXPECT_TRUE(s.contains(c.stopsNaming)) << s.text();
    const int row = s.rowHolding(c.lastRowText);
    EXPECT_EQ(s.row(row), rowWith(10, c.lastRowText)) << s.text();
  }
}

TEST(StartUp, DataFilesAreFoundOutsideTheCurrentDirectory) {
  const struct {
    const char* what;
    DataPlace place;
  } cases[] = {
      {"in a data directory beside the program", DataPlace::besideProgram},
      {"in a directory on PATH", DataPlace::onPath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KorvanixRun run;
    Launch launch;
    launch.dataPlace = c.place;
    ASSERT_TRUE(run.start(launch));
    EXPECT_TRUE(run.reachMenu());
  }
}

TEST(StartUp, TooSmallTerminalAsksToEnlargeUntilResized) {
  KorvanixRun run;
  Launch launch;
  launch.columns = 60;
  launch.rows = 20;
  ASSERT_TRUE(run.start(launch));
  const TerminalSession& t = run.terminal();
  ASSERT_TRUE(t.waitForText("enlarge"));
  EXPECT_TRUE(t.screen().contains("80")) << t.screen().text();

  t.resize(80, 25);
  ASSERT_TRUE(t.waitUntil(
      [](const Screen& s) {
        return startsAt(s, 3, 10, "Celestial Navigation Program") && startsAt(s, 14, 10, "Read Port data ?");
      },
      "the title screen after enlarging"));
  EXPECT_FALSE(t.screen().contains("enlarge"));
  ASSERT_TRUE(run.reachMenu());

  // Shrinking one column at the menu hides it again; enlarging brings it back.
  t.resize(79, 25);
  ASSERT_TRUE(t.waitForText("enlarge"));
  t.resize(80, 25);
  EXPECT_TRUE(run.waitForMenu());
  EXPECT_FALSE(t.screen().contains("enlarge"));
}

TEST(StartUp, CtrlCEndsTheProgramWhileTheTerminalIsTooSmall) {
  KorvanixRun run;
  Launch launch;
  launch.columns = 60;
  launch.rows = 20;
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.terminal().waitForText("enlarge"));
  run.terminal().keys({"C-c"});
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 0);
  EXPECT_TRUE(run.terminalRestored());
  EXPECT_TRUE(run.terminal().waitForText("Program terminated by user"));
}

} // namespace
} // namespace e2e
