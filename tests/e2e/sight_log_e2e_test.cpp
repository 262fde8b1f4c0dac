// The sight log as a navigator relies on it: a session's sights and fix written to a log,
// and a later session started from it showing the same fix; a log that cannot be written
// or read refused with a word that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/mount.h>
#include <unistd.h>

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

// A log on a small disk that fills up in the middle of a session: the fix that does not fit
// is said once and the session goes on; once there is room again, the next fix is logged
// and said so; the file holds whole records only and is taken up again.
TEST(SightLog, ADiskThatFillsUpMidSessionIsSaidOnceAndTheLogKeepsWholeRecords) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root (CI runs as root)";
  const fs::path dir = fs::temp_directory_path() / ("korvanix-full-e2e-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k"), 0) << std::strerror(errno);
  struct Unmount {
    fs::path dir;
    ~Unmount() {
      ::umount2(dir.c_str(), MNT_DETACH);
      fs::remove_all(dir);
    }
  } unmount{dir};
  const std::string log = (dir / "log.csv").string();
  // An earlier fix's records fill the log's first page but for room for the three sights
  // of this session, not for the four records of its fix; the rest of the disk is taken.
  {
    const std::string header =
        "record,fix_id,date,time_ut,body,limb,hs_deg,index_error_min,height_of_eye_m,temperature_c,pressure_mb,"
        "ho_deg,gha_deg,dec_deg,hp_deg,sd_deg,hc_deg,zn_deg,intercept_nm,almanac,latitude_deg,longitude_deg,"
        "standard_error_nm,course_deg,speed_kn,iterations,sight_type,body_code,body_no,obs_no,included,"
        "dr_latitude_deg,dr_longitude_deg,latitude_error_min,longitude_error_min,iterate\n";
    const std::string sight = "sight,,2026-03-10,19:31:10.000,Dubhe,,36.6366666667,0,0,10,1010,36.6143520289,"
                              "295.917593485,61.6082607768,0,0,,,,no,,,,,,,5,37,37,1,yes,,,,,\n";
    std::string text = header;
    while (text.size() + sight.size() < 4096 - 600) text += sight;
    std::ofstream(log) << text;
    std::ofstream filler(dir / "filler");
    const std::string block(512, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  const std::string before = contentsOf(log);

  FixSession session("2026-03-11 19:50:00");
  ASSERT_TRUE(session.start({}, "nnnn", {"--log", log}));
  const KnownFix known = threeStarFixNearAKnownPlace();
  ASSERT_TRUE(session.takeFix(known.details, known.conditions, known.sights));
  const TerminalSession& t = session.terminal();
  // The long path of the test's disk is named by its file alone, and the line broken
  // between words.
  ASSERT_TRUE(t.waitForText(" Sight log log.csv: cannot write (No space left on device); sights are no"));
  EXPECT_GT(t.screen().rowHolding(" longer logged"), 0) << t.screen().text();
  EXPECT_TRUE(t.screen().contains(" Press a key to continue")) << t.screen().text();
  t.type(" ");
  ASSERT_TRUE(session.pageThroughResults(3));
  const std::string full = contentsOf(log);
  EXPECT_EQ(full.rfind(before, 0), 0u);
  EXPECT_EQ(std::count(full.begin() + static_cast<long>(before.size()), full.end(), '\n'), 3)
      << "the three sights as taken, and nothing of the fix:\n" << full.substr(before.size());
  EXPECT_EQ(full.back(), '\n');

  fs::remove(dir / "filler");
  ASSERT_TRUE(session.reworkFix());
  ASSERT_TRUE(session.reworkChoice('7'));
  ASSERT_TRUE(session.answer("  Enter the number of the Observation to change", "2\r"));
  ASSERT_TRUE(t.waitForText(" Sight log " + log + ": sights are logged again"));
  t.type(" ");
  ASSERT_TRUE(session.pageThroughResults(3));
  ASSERT_TRUE(session.reworkChoice('x'));
  ASSERT_TRUE(session.waitForMenu());
  const std::string again = contentsOf(log);
  EXPECT_NE(again.find("\nfix,1,2026-03-11,19:40:00.000,"), std::string::npos) << again.substr(full.size());
  EXPECT_EQ(again.back(), '\n');
  for (std::size_t at = 0, end; at < again.size(); at = end + 1) {
    end = again.find('\n', at);
    EXPECT_EQ(std::count(again.begin() + static_cast<long>(at), again.begin() + static_cast<long>(end), ','), 35)
        << "a whole record: " << again.substr(at, end - at);
  }
}

// Figures in range that no sight could give: a star's GHA moved by hand, a sight whose
// type and body disagree. Each is refused with its line and field, the session empty.
TEST(SightLog, APlaceTheEphemerisDoesNotGiveIsRefusedWithItsLine) {
  std::vector<std::string> lines;
  {
    std::ifstream in(std::string(KORVANIX_SOURCE_DIR) + "/tests/fuzz/three_star_fix.csv");
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 8u);
  auto withField = [&](std::size_t line, std::size_t field, const std::string& value) {
    std::vector<std::string> fields;
    std::string f;
    for (std::istringstream in(lines[line] + ","); std::getline(in, f, ',');) fields.push_back(f);
    fields[field] = value;
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k != line) {
        text += lines[k] + "\n";
        continue;
      }
      for (std::size_t n = 0; n < fields.size(); ++n) text += (n ? "," : "") + fields[n];
      text += "\n";
    }
    return text;
  };
  const struct {
    std::string text;
    std::string refusal;
  } cases[] = {
      {withField(4, 11, "180"), "line 5: field gha is not the place of Dubhe at its time (off by 115.9 degrees)"},
      {withField(5, 26, "2"), "line 6: fields sight_type and body_code name no body (5, 2)"},
  };
  for (const auto& c : cases) {
    KorvanixRun run;
    const std::string log = run.dataFile("edited.csv");
    std::ofstream(log) << c.text;
    Launch launch;
    launch.arguments = {"--replay", log};
    ASSERT_TRUE(run.start(launch));
    ASSERT_TRUE(run.answerQuestions("nnnn"));
    ASSERT_TRUE(run.terminal().waitForText(c.refusal));
    EXPECT_TRUE(run.terminal().screen().contains("  Press a key to go on")) << run.terminal().screen().text();
    run.terminal().type(" ");
    ASSERT_TRUE(run.waitForMenu());
    EXPECT_FALSE(run.terminal().screen().contains(" 7  : Show Fix")) << run.terminal().screen().text();
  }
}

} // namespace
} // namespace e2e
