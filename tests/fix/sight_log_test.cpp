// The sight log's records: written as the navigator's sights and fixes go, read back into
// the same figures, and every kind of broken log refused at its line and field.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "fix/fix_state.hpp"
#include "fix/sight_log.hpp"

namespace {

fix::Sight starSight(int obsNo, const char* name, double zn) {
  fix::Sight s;
  s.obsNo = static_cast<int16_t>(obsNo);
  s.sightType = fix::starSight;
  s.bodyCode = static_cast<uint8_t>(20 + obsNo);
  s.bodyNo = s.bodyCode;
  s.bodyName = name;
  s.obsDate = astro::calDateOf(2026, 3, 11);
  s.obsTime = (19 * 3600 + 38 * 60 + 10 + obsNo) / 86400.0;
  s.Hs = 41.5 + obsNo;
  s.Ho = 41.4 + obsNo;
  s.Hc = 41.3 + obsNo;
  s.GHA = 123.456789012 + obsNo;
  s.Dec = -16.7160512345;
  s.Zn = zn;
  s.intercept = 0.8 - obsNo;
  s.included = obsNo != 2;
  s.fromAlmanac = obsNo == 3;
  return s;
}

fix::FixData aFix() {
  fix::FixData f;
  f.fixDate = astro::calDateOf(2026, 3, 11);
  f.fixTime = (19 * 60 + 40) / 1440.0;
  f.DRLat = 36.0333333333;
  f.DRLong = -14.9666666667;
  f.FixLat = 36.2512345678;
  f.FixLong = -14.4987654321;
  f.posError = 0.31;
  f.latError = 0.2;
  f.longError = 0.25;
  f.course = 250;
  f.speed = 12;
  f.iterate = true;
  return f;
}

std::string logOf(const std::vector<fix::Sight>& sights, const fix::FixData& f) {
  fix::ObsCorrections c;
  c.indexError = 1.5 / 60;
  c.eyeHeight = 6;
  std::string text = std::string(fix::sightLogHeader) + "\n";
  for (const fix::Sight& s : sights) text += fix::sightLogRecord(s, c) + "\n";
  return text + fix::fixLogRecord(f, 3) + "\n";
}

TEST(SightLog, RecordsReadBackIntoTheSameFigures) {
  const std::vector<fix::Sight> sights = {starSight(1, "Dubhe", 36.2), starSight(2, "Regulus, the king", 97.1),
                                          starSight(3, "Sirius", 167.4)};
  fix::LoggedFix logged;
  ASSERT_EQ(fix::readSightLog(logOf(sights, aFix()), logged), "");
  ASSERT_EQ(logged.sights.size(), 3u);
  EXPECT_EQ(logged.iterations, 3);
  EXPECT_NEAR(logged.conditions.indexError, 1.5 / 60, 1e-12);
  const fix::FixData f = aFix();
  EXPECT_NEAR(logged.fix.FixLat, f.FixLat, 1e-9);
  EXPECT_NEAR(logged.fix.FixLong, f.FixLong, 1e-9);
  EXPECT_NEAR(logged.fix.DRLat, f.DRLat, 1e-9);
  EXPECT_NEAR(logged.fix.fixTime, f.fixTime, 1e-9);
  EXPECT_EQ(logged.fix.posError, f.posError);
  EXPECT_TRUE(logged.fix.iterate);
  for (std::size_t k = 0; k < sights.size(); ++k) {
    SCOPED_TRACE(k);
    const fix::Sight &a = sights[k], &b = logged.sights[k];
    EXPECT_EQ(b.bodyName, a.bodyName) << "a name with a comma is quoted";
    EXPECT_NEAR(b.GHA, a.GHA, 1e-9);
    EXPECT_NEAR(b.obsTime, a.obsTime, 1e-8);
    EXPECT_EQ(b.included, a.included);
    EXPECT_EQ(b.fromAlmanac, a.fromAlmanac);
    EXPECT_EQ(b.obsNo, a.obsNo);
    EXPECT_EQ(b.bodyCode, a.bodyCode);
  }
}

TEST(SightLog, TheLastFixWithTheSightsLoggedSinceTheFixBefore) {
  fix::ObsCorrections c;
  std::string text = logOf({starSight(1, "Dubhe", 36), starSight(2, "Regulus", 97), starSight(3, "Sirius", 167)}, aFix());
  // A rework: sight 2 excluded, all three logged again before the new fix.
  fix::Sight excluded = starSight(2, "Regulus", 97);
  excluded.included = false;
  fix::FixData reworked = aFix();
  reworked.FixLat = 36.3;
  text += fix::sightLogRecord(starSight(1, "Dubhe", 36), c) + "\n" + fix::sightLogRecord(excluded, c) + "\n" +
          fix::sightLogRecord(starSight(3, "Sirius", 167), c) + "\n" + fix::fixLogRecord(reworked, 2) + "\n";
  // Sights of a fix not finished when the log stopped belong to no fix.
  text += fix::sightLogRecord(starSight(1, "Vega", 60), c) + "\n";
  fix::LoggedFix logged;
  ASSERT_EQ(fix::readSightLog(text, logged), "");
  EXPECT_NEAR(logged.fix.FixLat, 36.3, 1e-12);
  ASSERT_EQ(logged.sights.size(), 3u);
  EXPECT_FALSE(logged.sights[1].included);
  EXPECT_EQ(logged.sights[0].bodyName, "Dubhe");
}

TEST(SightLog, BrokenLogsAreRefusedAtTheirLineAndField) {
  const std::string good = logOf({starSight(1, "Dubhe", 36), starSight(2, "Regulus", 97)}, aFix());
  std::vector<std::string> lines;
  {
    std::istringstream in(good);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  auto with = [&](std::size_t line, const std::string& from, const std::string& to) {
    std::vector<std::string> copy = lines;
    const std::size_t at = copy[line].find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) copy[line].replace(at, from.size(), to);
    std::string text;
    for (const std::string& l : copy) text += l + "\n";
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    std::string problem;
  } cases[] = {
      {"an empty file", "", "line 1: not a sight log (the file is empty)"},
      {"another CSV file", "a,b,c\n1,2,3\n", "line 1: not a sight log (its first line is not the log's header)"},
      {"a report file", "  Observation of star Dubhe\n", "line 1: not a sight log (its first line is not the log's header)"},
      {"a record cut short", good.substr(0, good.size() - 30), "line 4: holds"},
      {"a bad number", with(1, ",Dubhe,,", ",Dubhe,,4x"), "line 2: field hs is not a number: \"4x42.5\""},
      {"a latitude out of range", with(3, ",36.2512345678,", ",95,"), "line 4: field latitude is out of range: 95"},
      {"a bad date", with(1, "2026-03-11", "2026-13-11"), "line 2: field date is not a date from 1950 to 2050"},
      {"a bad time", with(1, "19:38:", "25:38:"), "line 2: field time_ut is not a time of day"},
      {"an unknown record", with(2, "sight,", "sigh,"), "line 3: field record is neither sight nor fix"},
      {"a fix with no sights", std::string(fix::sightLogHeader) + "\n" + lines[3] + "\n",
       "line 2: a fix with no sights logged before it"},
      {"no fix at all", std::string(fix::sightLogHeader) + "\n" + lines[1] + "\n", "line 2: no fix in the log"},
      {"an open quote", with(1, ",Dubhe,", ",\"Dubhe,"), "line 2: a quoted field is not closed"},
  };
  for (const auto& c : cases) {
    fix::LoggedFix logged;
    const std::string problem = fix::readSightLog(c.text, logged);
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.what << ": " << problem;
  }
}

TEST(SightLog, OpenedForAppendingWithItsHeaderOnceAndRefusedWhereItCannotBeWritten) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvanix-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(fix::openSightLog(dir.string()), dir.string() + " is a directory");
  EXPECT_EQ(fix::openSightLog((dir / "no/such/dir/log.csv").string()).rfind((dir / "no/such/dir/log.csv").string() +
                                                                             " cannot be written", 0),
            0u);
  const std::string path = (dir / "log.csv").string();
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::logSight(starSight(1, "Dubhe", 36), fix::ObsCorrections{});
  // Already on the disk, before anything closes the file.
  std::ifstream in(path);
  std::string header, record;
  std::getline(in, header);
  std::getline(in, record);
  EXPECT_EQ(header, fix::sightLogHeader);
  EXPECT_EQ(record.rfind("sight,2026-03-11,19:38:11.000,Dubhe,", 0), 0u) << record;
  std::filesystem::remove_all(dir);
}

} // namespace
