// The sight log as a navigator relies on it: a session's sights and fix written to a log,
// and a later session started from it showing the same fix; a log that cannot be written
// or read refused with a word that says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/file_text.hpp"
#include "e2e/fix_session.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(SightLog, ALoggedFixTakenUpAgainShowsTheSameReport) {
  const std::string log = (fs::temp_directory_path() / ("korvanix-sights-" + std::to_string(::getpid()) + ".csv")).string();
  fs::remove(log);
  std::string first, again, sightsFirst, sightsAgain;
  {
    FixSession session("2026-03-11 19:50:00");
    ASSERT_TRUE(session.start({}, "nnnn", {"--log", log}));
    const KnownFix known = threeStarFixNearAKnownPlace();
    ASSERT_TRUE(session.takeFix(known.details, known.conditions, known.sights));
    ASSERT_TRUE(session.pageThroughResults(3));
    ASSERT_TRUE(session.reportToFile('7', "fix.txt", first));
    ASSERT_TRUE(session.reportToFile('9', "sights.txt", sightsFirst));
  }
  const std::string text = contentsOf(log);
  EXPECT_EQ(text.rfind("record,fix_id,date,time_ut,body,limb,hs_deg,index_error_min,", 0), 0u) << text;
  EXPECT_NE(text.find("\nsight,,2026-03-11,19:31:10.000,Dubhe,"), std::string::npos) << text;
  EXPECT_NE(text.find("\nsight,1,2026-03-11,19:31:10.000,Dubhe,"), std::string::npos) << text;
  EXPECT_NE(text.find("\nfix,1,2026-03-11,19:40:00.000,"), std::string::npos) << text;
  {
    FixSession session("2026-03-12 08:00:00");
    ASSERT_TRUE(session.start({}, "nnnn", {"--replay", log}));
    EXPECT_TRUE(session.terminal().screen().contains("Fix of 11/03/2026 19:40 UT taken up from " + fs::path(log).filename().string() +
                                                 " (3 sights)"))
        << session.terminal().screen().text();
    ASSERT_TRUE(session.reportToFile('7', "fix.txt", again));
    ASSERT_TRUE(session.reportToFile('9', "sights.txt", sightsAgain));
    // The place offered by the other menus is the fix's DR, as after a fix taken in the session.
    session.terminal().type("2");
    ASSERT_TRUE(session.terminal().waitUntil(
        [](const Screen& s) { return s.lastLine().find("Enter the Latitude") != std::string::npos; }, "menu 2's latitude"));
    EXPECT_NE(session.terminal().screen().lastLine().find("36"), std::string::npos)
        << session.terminal().screen().text();
  }
  EXPECT_EQ(again, first) << "the menu 7 report, line for line";
  EXPECT_EQ(sightsAgain, sightsFirst) << "and the sights of menu 9";

  // A fix record that its sights do not give (moved 3' north by hand) is shown beside the
  // fix worked out again, and kept as logged.
  const std::size_t fixAt = text.rfind("\nfix,") + 1;
  ASSERT_GT(fixAt, 0u);
  std::vector<std::string> fields;
  {
    std::string fixLine = text.substr(fixAt, text.find('\n', fixAt) - fixAt), field;
    for (std::istringstream in(fixLine); std::getline(in, field, ',');) fields.push_back(field);
  }
  ASSERT_EQ(fields.size(), 36u);
  fields[20] = std::to_string(std::stod(fields[20]) + 3.0 / 60); // the latitude column
  std::string fixLine;
  for (std::size_t k = 0; k < fields.size(); ++k) fixLine += (k ? "," : "") + fields[k];
  std::ofstream(log, std::ios::trunc) << text.substr(0, fixAt) << fixLine << "\n";
  {
    KorvanixRun run;
    ASSERT_TRUE(run.useCommittedData());
    Launch launch;
    launch.arguments = {"--replay", log};
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.answerQuestions("nnnn"));
    ASSERT_TRUE(run.terminal().waitForText("worked out again from its sights"));
    EXPECT_TRUE(run.terminal().screen().contains("as logged")) << run.terminal().screen().text();
  }
  fs::remove(log);
}

TEST(SightLog, ALogThatCannotBeWrittenIsRefusedAtStart) {
  KorvanixRun run;
  Launch launch;
  launch.arguments = {"--log", fs::temp_directory_path().string()};
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.waitForExit());
  EXPECT_EQ(run.exitStatus(), 1);
  EXPECT_TRUE(run.terminal().screen().contains("the sight log is refused: " + fs::temp_directory_path().string() +
                                               " is a directory"))
      << run.terminal().screen().text();
  EXPECT_TRUE(run.terminalRestored());
}

TEST(SightLog, ABrokenLogIsRefusedWithItsLineAndTheSessionStartsEmpty) {
  KorvanixRun run;
  const std::string log = run.dataFile("broken.csv");
  std::ofstream(log) << "record,date,time_ut,body,limb,hs,index_error,height_of_eye,temperature,pressure,ho,gha,dec,"
                        "hp,sd,hc,zn,intercept,almanac,latitude,longitude,standard_error,course,speed,iterations,"
                        "sight_type,body_code,body_no,obs_no,included,dr_latitude,dr_longitude,latitude_error,"
                        "longitude_error,iterate\nsight,2026-03-11,19:38:10.000,Dubhe,,4x\n";
  Launch launch;
  launch.arguments = {"--replay", log};
  ASSERT_TRUE(run.start(launch));
  ASSERT_TRUE(run.answerQuestions("nnnn"));
  ASSERT_TRUE(run.terminal().waitForText("line 2: holds 6 fields, not 35"));
  EXPECT_TRUE(run.terminal().screen().contains("The session starts with no fix")) << run.terminal().screen().text();
  run.terminal().type(" ");
  ASSERT_TRUE(run.waitForMenu());
  EXPECT_FALSE(run.terminal().screen().contains(" 7  : Show Fix")) << run.terminal().screen().text();
}

} // namespace
} // namespace e2e
