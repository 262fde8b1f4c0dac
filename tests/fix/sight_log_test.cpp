// The sight log's records: written as the navigator's sights and fixes go, read back into
// the same figures, and every kind of broken log refused at its line and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "fix/fix_computation.hpp"
#include "fix/fix_state.hpp"
#include "fix/sight_log.hpp"

namespace {

// Builds a star sight whose figures all depend on obsNo, so the sights of one log differ and a
// read-back mismatch points at one of them. In a three-sight log, sight 2 is left out of the fix
// and sight 3 is marked as taken from the almanac, so both values of each flag are written and
// read.
fix::Sight starSight(int obsNo, const char* name, double zn) {
  fix::Sight s;
  s.obsNo = static_cast<int16_t>(obsNo);
  s.sightType = fix::starSight;
  // Each sight gets its own body code, 21, 22, 23, which the round trip checks one by one.
  s.bodyCode = static_cast<uint8_t>(20 + obsNo);
  s.bodyNo = s.bodyCode;
  s.bodyName = name;
  s.obsDate = astro::calDateOf(2026, 3, 11);
  // The time of day is a fraction of a day. For obsNo 1 that is 68400 + 2280 + 10 + 1 = 70691
  // seconds over 86400, which the log writes as 19:38:11.000; the append tests look for that text.
  s.obsTime = (19 * 3600 + 38 * 60 + 10 + obsNo) / 86400.0;
  s.Hs = 41.5 + obsNo;
  s.Ho = 41.4 + obsNo;
  s.Hc = 41.3 + obsNo;
  s.GHA = 123.456789012 + obsNo;
  s.Dec = -16.7160512345;
  s.Zn = zn;
  // For obsNo 1 this gives Hs 42.5, Ho 42.4, Hc 42.3 and intercept -0.2, the figures the fix-id
  // test expects to find in the written record.
  s.intercept = 0.8 - obsNo;
  s.included = obsNo != 2;
  s.fromAlmanac = obsNo == 3;
  return s;
}

// Builds one fixed fix at 19:40, 1180 minutes over 1440. The fix position, the DR position and
// posError are given many places or exact values, so the round trip can compare them closely.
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

// Writes a whole log as text: the header, then each sight, then one fix with 3 iterations. Each
// record is written with an index error of 1.5 minutes, held in degrees as 0.025, and an eye
// height of 6. Every line ends in a newline, so the reader finds no record cut at the end.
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
  // An empty problem string means the log was taken up; any other text is the reason it was
  // refused.
  ASSERT_EQ(fix::readSightLog(logOf(sights, aFix()), logged), "");
  ASSERT_EQ(logged.sights.size(), 3u);
  // The 3 comes from the fixLogRecord(f, 3) call in logOf.
  EXPECT_EQ(logged.iterations, 3);
  EXPECT_NEAR(logged.conditions.indexError, 1.5 / 60, 1e-12);
  const fix::FixData f = aFix();
  EXPECT_NEAR(logged.fix.FixLat, f.FixLat, 1e-9);
  EXPECT_NEAR(logged.fix.FixLong, f.FixLong, 1e-9);
  EXPECT_NEAR(logged.fix.DRLat, f.DRLat, 1e-9);
  EXPECT_NEAR(logged.fix.fixTime, f.fixTime, 1e-9);
  // posError is compared exactly, not within a tolerance, so 0.31 must be written in a form that
  // parses back to the same double.
  EXPECT_EQ(logged.fix.posError, f.posError);
  EXPECT_TRUE(logged.fix.iterate);
  for (std::size_t k = 0; k < sights.size(); ++k) {
    SCOPED_TRACE(k);
    const fix::Sight &a = sights[k], &b = logged.sights[k];
    // Sight 2's name holds a comma, so it can only come back whole if the writer quotes it and the
    // reader unquotes it.
    EXPECT_EQ(b.bodyName, a.bodyName) << "a name with a comma is quoted";
    EXPECT_NEAR(b.GHA, a.GHA, 1e-9);
    EXPECT_NEAR(b.obsTime, a.obsTime, 1e-8);
    EXPECT_EQ(b.included, a.included);
    EXPECT_EQ(b.fromAlmanac, a.fromAlmanac);
    EXPECT_EQ(b.obsNo, a.obsNo);
    EXPECT_EQ(b.bodyCode, a.bodyCode);
  }
}

// A log that holds two fixes and then three sights with no fix after them. The reader is expected
// to take the last fix with only the sights logged between it and the fix before. That gives 3
// sights, not 6 or 7, the reworked latitude, and sight 2 still excluded.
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
  // The trailing Vega record is whole, so it is dropped as part of an unfinished fix, not reported
  // as a problem.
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
  // Replaces the first match of `from` in one line of a copy and joins the lines again. The
  // EXPECT_NE fails the case when the pattern is missing, so a change in the record format cannot
  // leave a case quietly testing an unbroken log.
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
      {"a record cut short within the file", with(2, ",Regulus,", ",Reg\n"), "line 3: holds"},
      {"a bad number", with(1, ",Dubhe,,", ",Dubhe,,4x"), "line 2: field hs_deg is not a number: \"4x42.5\""},
      {"a latitude out of range", with(3, ",36.2512345678,", ",95,"), "line 4: field latitude_deg is out of range: 95"},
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
  // The process id in the directory name keeps test runs that go on at the same time out of each
  // other's files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvanix-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Both refusals put the path first. For the missing directories only the start of the message is
  // compared.
  EXPECT_EQ(fix::openSightLog(dir.string()), dir.string() + " is a directory");
  EXPECT_EQ(fix::openSightLog((dir / "no/such/dir/log.csv").string()).rfind((dir / "no/such/dir/log.csv").string() +
                                                                             " cannot be written", 0),
            0u);
  const std::string path = (dir / "log.csv").string();
  // openSightLog sets up the log that later logSight calls write to; an empty return means it is
  // open and holds its header.
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::logSight(starSight(1, "Dubhe", 36), fix::ObsCorrections{});
  // Already on the disk, before anything closes the file.
  std::ifstream in(path);
  std::string header, record;
  std::getline(in, header);
  std::getline(in, record);
  EXPECT_EQ(header, fix::sightLogHeader);
  // A sight logged on its own leaves the fix_id field empty, hence the two commas after "sight".
  EXPECT_EQ(record.rfind("sight,,2026-03-11,19:38:11.000,Dubhe,", 0), 0u) << record;
  std::filesystem::remove_all(dir);
}

TEST(SightLog, OpenedAgainAfterACrashTheCutRecordIsCutOffAndAnotherFileIsRefused) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvanix-crash-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "log.csv").string();
  fix::ObsCorrections c;
  const std::string whole = std::string(fix::sightLogHeader) + "\n" + fix::sightLogRecord(starSight(1, "Dubhe", 36), c) + "\n";
  // Writes a header, one whole record and the first 30 characters of another, with no newline, as
  // a crash in mid-write would leave them. The temporary stream closes at the end of the
  // statement, so the file is complete before openSightLog reads it.
  std::ofstream(path) << whole << fix::sightLogRecord(starSight(2, "Regulus", 97), c).substr(0, 30);
  ASSERT_EQ(fix::openSightLog(path), "");
  EXPECT_TRUE(fix::logSight(starSight(3, "Sirius", 167), c).written);
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cut record must be gone and the new record must follow the last whole one directly, with
  // no fragment between them.
  EXPECT_EQ(text, whole + fix::sightLogRecord(starSight(3, "Sirius", 167), c) + "\n");

  const std::string other = (dir / "other.csv").string();
  std::ofstream(other) << "a,b,c\n1,2,3\n";
  // A file whose first line is not the header is refused, and the next check proves it is left
  // byte for byte as it was.
  EXPECT_EQ(fix::openSightLog(other), other + " is not a sight log (its first line is not the log's header)");
  std::ifstream untouched(other);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(untouched)), std::istreambuf_iterator<char>()), "a,b,c\n1,2,3\n");
  std::filesystem::remove_all(dir);
}

// Where the earlier test checks message prefixes, these cases compare the whole message, including
// the quoting of the bad value.
TEST(SightLog, FiguresOutOfRangeOrNotFiniteAreRefusedAndQuotedSafely) {
  const std::string good = logOf({starSight(1, "Dubhe", 36), starSight(2, "Regulus", 97)}, aFix());
  std::vector<std::string> lines;
  {
    std::istringstream in(good);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // Field k (0 up) of line `line` set to `value`.
  auto withField = [&](std::size_t line, std::size_t k, const std::string& value) {
    std::vector<std::string> copy = lines;
    std::vector<std::string> fields;
    std::string field;
    for (char c : copy[line] + ",") {
      if (c == ',') fields.push_back(field), field.clear();
      else field += c;
    }
    fields[k] = value;
    copy[line].clear();
    for (std::size_t n = 0; n < fields.size(); ++n) copy[line] += (n ? "," : "") + fields[n];
    std::string text;
    for (const std::string& l : copy) text += l + "\n";
    return text;
  };
  // Column names are read from the header so cases can name a field, not a position; column()
  // fails the case when a name is not in the header.
  const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    std::stringstream header(fix::sightLogHeader);
    for (std::string f; std::getline(header, f, ',');) n.push_back(f);
    return n;
  }();
  auto column = [&](const std::string& name) {
    const auto at = std::find(names.begin(), names.end(), name);
    EXPECT_NE(at, names.end()) << name;
    return static_cast<std::size_t>(at - names.begin());
  };
  // 10 << 20 is 10485760 bytes of 'x'. The expected message quotes only the first 40 of them,
  // followed by "...".
  const std::string tenMegabytes(10 << 20, 'x');
  const struct {
    std::size_t line;
    const char* field;
    std::string value;
    std::string problem;
  } cases[] = {
      {1, "time_ut", "19:31:NAN", "line 2: field time_ut is not a time of day: \"19:31:NAN\""},
      {1, "time_ut", "19:31:inf", "line 2: field time_ut is not a time of day: \"19:31:inf\""},
      {1, "date", "2026-02-31", "line 2: field date is not a date from 1950 to 2050: \"2026-02-31\""},
      {1, "ho_deg", "-90", "line 2: field ho_deg is out of range: -90"},
      {1, "hs_deg", "1e308", "line 2: field hs_deg is out of range: 1e308"},
      {1, "gha_deg", "-360", "line 2: field gha_deg is out of range: -360"},
      {1, "gha_deg", "nan", "line 2: field gha_deg is not a number: \"nan\""},
      {1, "index_error_min", "25", "line 2: field index_error_min is out of range: 25"},
      {3, "dr_longitude_deg", "-360", "line 4: field dr_longitude_deg is out of range: -360"},
      {3, "dr_latitude_deg", "-90", "line 4: field dr_latitude_deg is out of range: -90 (a pole)"},
      {3, "longitude_deg", "181", "line 4: field longitude_deg is out of range: 181"},
      {1, "body", "Dub\rhe\b\b", "line 2: field body holds a control character: \"Dub\\x0Dhe\\x08\\x08\""},
      {1, "hs_deg", "4\r\x1b[2J", "line 2: field hs_deg is not a number: \"4\\x0D\\x1B[2J\""},
      {1, "hs_deg", tenMegabytes,
       "line 2: field hs_deg is not a number: \"" + std::string(40, 'x') + "...\""},
  };
  for (const auto& c : cases) {
    fix::LoggedFix logged;
    const std::string problem = fix::readSightLog(withField(c.line, column(c.field), c.value), logged);
    // Only the first 20 characters of the value are printed on failure, so the 10 MB case does not
    // flood the output.
    EXPECT_EQ(problem, c.problem) << c.field << " = " << c.value.substr(0, 20);
  }
}

TEST(SightLog, ARecordCutAtTheEndIsLeftOutAndTheFixBeforeItTakenUp) {
  fix::ObsCorrections c;
  const std::string whole = logOf({starSight(1, "Dubhe", 36), starSight(2, "Regulus", 97)}, aFix());
  // The first 25 characters of a record, with no newline after them, stand for a write cut off at
  // the end of the file.
  const std::string cut = fix::sightLogRecord(starSight(1, "Vega", 60), c).substr(0, 25);
  fix::LoggedFix logged;
  std::string leftOut;
  ASSERT_EQ(fix::readSightLog(whole + cut, logged, &leftOut), "");
  EXPECT_EQ(leftOut, "line 5: a record cut short at the end of the file is left out");
  EXPECT_EQ(logged.sights.size(), 2u);
  leftOut.clear();
  // leftOut is cleared first, so the empty result shows this call set nothing, not that nothing
  // was reset.
  ASSERT_EQ(fix::readSightLog(whole, logged, &leftOut), "");
  EXPECT_EQ(leftOut, "") << "a whole log leaves nothing out";
}

// In the first form there is no fix_id column and the index error is in degrees: 0.025 here is the
// same 1.5 minutes that logOf writes.
TEST(SightLog, LogsOfTheFirstFormAreStillReadAndAppendedToInTheirForm) {
  // A log written before the columns carried their units: the index error in degrees.
  const std::string first = std::string(fix::firstSightLogHeader) + "\n" +
      "sight,2026-03-11,19:31:10.000,Dubhe,,36.6366666667,0.025,2,10,1010,36.6143520289,295.917593485,"
      "61.6082607768,0,0,36.59,35.48,1.28,no,,,,,,,5,37,37,1,yes,,,,,\n"
      "sight,2026-03-11,19:35:42.000,Regulus,,28.2333333333,0.025,2,10,1010,28.2025165054,310.953541413,"
      "11.8368042223,0,0,28.21,96.01,-1.03,no,,,,,,,5,36,36,2,yes,,,,,\n"
      "fix,2026-03-11,19:40:00.000,,,,,,,,,,,,,,,,,36.2545952402,-14.5031450449,-6,0,0,2,,,,,,36.2833333333,"
      "-14.4666666667,0,0,yes\n";
  fix::LoggedFix logged;
  ASSERT_EQ(fix::readSightLog(first, logged), "");
  EXPECT_NEAR(logged.conditions.indexError, 0.025, 1e-12);
  // The first form carries no standard error, so posError reads as noStandardError.
  EXPECT_EQ(logged.fix.posError, fix::noStandardError);
  EXPECT_EQ(logged.sights.size(), 2u);

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvanix-first-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "log.csv").string();
  std::ofstream(path) << first;
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::ObsCorrections c;
  c.indexError = 1.5 / 60;
  // The index error passed is 1.5/60 degrees; the appended record must show it as 0.025, the first
  // form's unit.
  EXPECT_TRUE(fix::logSight(starSight(1, "Vega", 60), c).written);
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  // "sight,2026" with no empty field between them shows that no fix_id column was added when
  // appending to a first-form log.
  EXPECT_EQ(last.rfind("sight,2026-03-11,19:38:11.000,Vega,,42.5,0.025,", 0), 0u)
      << "no fix_id, the index error in degrees: " << last;
  std::filesystem::remove_all(dir);
}

TEST(SightLog, AFixAndItsSightsShareAFixIdAndFiguresNotYetKnownAreBlank) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvanix-ids-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "log.csv").string();
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::ObsCorrections c;
  c.indexError = -2.5 / 60;
  // logComputedFix works from these shared globals: the corrections, the fix, and Sights from
  // index 1 up to sightCount.
  fix::obsCorrections = c;
  fix::fixData = aFix();
  fix::sightCount = 2;
  fix::Sights[1] = starSight(1, "Dubhe", 36);
  fix::Sights[2] = starSight(2, "Regulus", 97);
  EXPECT_TRUE(fix::logSight(fix::Sights[1], c).written);
  EXPECT_TRUE(fix::logComputedFix(3).written);
  EXPECT_TRUE(fix::logComputedFix(2).written);
  // sightCount is set back to 0 after the calls that needed these sights.
  fix::sightCount = 0;
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], fix::sightLogHeader);
  // A taken sight leaves Hc, Zn and the intercept blank. The index error of -2.5/60 degrees is
  // written as -2.5, in minutes, and GHA is 123.456789012 + 1.
  EXPECT_EQ(lines[1].rfind("sight,,2026-03-11,19:38:11.000,Dubhe,,42.5,-2.5,0,10,1010,42.4,124.456789012,"
                           "-16.7160512345,0,0,,,,no,", 0), 0u)
      << "taken: no fix_id, Hc, Zn and intercept blank, the index error in minutes: " << lines[1];
  // The same Dubhe sight logged for fix 1 carries its worked figures: Hc 42.3, Zn 36 and intercept
  // -0.2.
  EXPECT_EQ(lines[2].rfind("sight,1,2026-03-11,19:38:11.000,Dubhe,,42.5,-2.5,0,10,1010,42.4,124.456789012,"
                           "-16.7160512345,0,0,42.3,36,-0.2,no,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("sight,1,", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind("fix,1,", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("sight,2,", 0), 0u) << lines[5];
  EXPECT_EQ(lines[7].rfind("fix,2,", 0), 0u) << lines[7];
  fix::LoggedFix logged;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  ASSERT_EQ(fix::readSightLog(text, logged), "");
  EXPECT_NEAR(logged.conditions.indexError, -2.5 / 60, 1e-12);
  // The log's last fix is the one logged with 2 iterations.
  EXPECT_EQ(logged.iterations, 2);

  // Opened again, the log goes on with the next fix number.
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::sightCount = 1;
  EXPECT_TRUE(fix::logComputedFix(1).written);
  fix::sightCount = 0;
  std::ifstream again(path);
  std::string line, last;
  while (std::getline(again, line)) last = line;
  EXPECT_EQ(last.rfind("fix,3,", 0), 0u) << last;
  std::filesystem::remove_all(dir);
}

// Twenty thousand logs mutated from a navigator's (fixed seed): bytes flipped, cut anywhere,
// lines dropped or doubled, fields set to edge values. Each is refused with a line and a
// safe quotation, or taken up with figures a fix can be worked out from or refused for.
TEST(SightLog, MutatedLogsAreRefusedOrTakenUpWithSoundFigures) {
  const std::string base = logOf({starSight(1, "Dubhe", 36), starSight(2, "Regulus", 97), starSight(3, "Sirius", 167)},
                                 aFix());
  // Edge values include NaN and infinities, range limits, impossible dates and times, control
  // bytes, a NUL byte, a lone quote and 1 MiB of digits.
  const std::vector<std::string> edges = {"nan", "-nan", "inf", "-inf", "-90", "90", "-180", "180", "360", "-360",
                                          "1e308", "-1e308", "", "0", "19:31:NAN", "2026-02-30", "\r", "\b\b",
                                          "\x1b[2J", std::string(1, '\0'), "\"", "yes", "31", "80", "-6",
                                          std::string(1 << 20, '7')};
  uint64_t seed = 20261213;
  // A linear congruential step on a 64-bit seed, taking its upper bits modulo n. The fixed seed
  // gives the same 20000 logs on every run, so a failing run number can be reproduced.
  auto next = [&](uint64_t n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return (seed >> 33) % n;
  };
  int taken = 0;
  for (int run = 0; run < 20000; ++run) {
    std::vector<std::string> lines;
    {
      std::istringstream in(base);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // Each log gets one to three mutations.
    for (uint64_t m = 0, count = 1 + next(3); m < count; ++m) {
      // k starts at 1, so the header line is never mutated by field; it is only broken by the bit
      // flip or the cut further down.
      const std::size_t k = 1 + next(lines.size() - 1);
      switch (next(4)) {
      case 0: {
        std::vector<std::string> fields;
        std::string field;
        // Splits the line on every comma, even one inside quotes, so a mutation can also break a
        // quoted field apart.
        for (char c : lines[k] + ",") c == ',' ? (fields.push_back(field), field.clear()) : void(field += c);
        fields[next(fields.size())] = edges[next(edges.size())];
        lines[k].clear();
        for (std::size_t n = 0; n < fields.size(); ++n) lines[k] += (n ? "," : "") + fields[n];
        break;
      }
      // Cases 1 and 2 drop a line or double it; the default adds a carriage return to the end of
      // one.
      case 1: lines.erase(lines.begin() + static_cast<long>(k)); break;
      case 2: lines.insert(lines.begin() + static_cast<long>(k), lines[k]); break;
      default: lines[k] += "\r"; break;
      }
      // Stops once fewer than two lines are left, since next(lines.size() - 1) would then take a
      // value modulo zero.
      if (lines.size() < 2) break;
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    // In about a third of the runs one bit of one byte is flipped.
    if (next(3) == 0 && !text.empty()) text[next(text.size())] ^= static_cast<char>(1 << next(8));
    // In about a quarter of the runs the text is cut at any length from 0 to its whole size, which
    // can leave a record cut at the end.
    if (next(4) == 0) text.resize(next(text.size() + 1));

    fix::LoggedFix logged;
    std::string leftOut;
    const std::string problem = fix::readSightLog(text, logged, &leftOut);
    if (!problem.empty()) {
      // A refusal must name its line, hold no control character, and stay under 200 bytes even
      // when the bad field is the 1 MiB value.
      ASSERT_EQ(problem.rfind("line ", 0), 0u) << problem;
      for (unsigned char c : problem) ASSERT_TRUE(c >= 0x20 && c != 0x7f) << "a control character in: " << problem;
      ASSERT_LT(problem.size(), 200u) << "a quoted field is cut: " << problem.substr(0, 200);
      continue;
    }
    ++taken;
    const fix::FixData& f = logged.fix;
    // A log that is taken up must have sights, a DR latitude short of a pole, and sight figures
    // within these ranges, so that solveFix is handed sound input.
    ASSERT_FALSE(logged.sights.empty());
    ASSERT_TRUE(std::fabs(f.DRLat) < 90 && std::fabs(f.DRLong) <= 180) << run;
    for (const fix::Sight& s : logged.sights) {
      ASSERT_TRUE(std::isfinite(s.obsTime) && s.obsTime >= 0 && s.obsTime < 1) << run;
      ASSERT_TRUE(s.GHA >= 0 && s.GHA <= 360 && std::fabs(s.Dec) <= 90 && s.Ho >= -5 && s.Ho <= 92) << run;
      for (unsigned char c : s.bodyName) ASSERT_TRUE(c >= 0x20 && c != 0x7f) << run;
    }
    // Starts the solution from the DR position. Whenever solveFix reports a sound fix, its
    // position must be finite and on the globe.
    fix::FixData start = f;
    start.FixLat = start.DRLat;
    start.FixLong = start.DRLong;
    const fix::FixSolution solved = fix::solveFix(start, logged.sights);
    if (solved.sound()) {
      ASSERT_TRUE(std::isfinite(solved.fix.FixLat) && std::fabs(solved.fix.FixLat) <= 90) << run;
      ASSERT_TRUE(std::isfinite(solved.fix.FixLong) && std::fabs(solved.fix.FixLong) <= 180) << run;
    }
  }
  // Requiring over 1000 logs taken up keeps the test from passing by refusing everything.
  EXPECT_GT(taken, 1000) << "enough of the mutations leave a log that can be taken up";
  RecordProperty("logs_taken_up", taken);
}

// A small file system of its own that the test fills up, as a full disk at sea.
class FullDisk : public testing::Test {
protected:
  void SetUp() override {
    // Mounting needs root, so the test is skipped when not run as root.
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root (CI runs as root)";
    dir = std::filesystem::temp_directory_path() / ("korvanix-full-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // An 8 KiB tmpfs lets the test use up all the free room in a few writes.
    ASSERT_EQ(::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=8k"), 0) << std::strerror(errno);
    // Set only after the mount succeeds, so TearDown unmounts only what was mounted.
    mounted = true;
  }
  void TearDown() override {
    // MNT_DETACH unmounts even if a handle is still open on the file system.
    if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  // Takes all the room the file system has left.
  void fill() {
    // Writes 4096-byte blocks until one fails or comes up short, then single bytes, so no free
    // byte is left.
    const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    for (std::size_t size : {std::size_t{4096}, std::size_t{1}})
      while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    ::close(fd);
  }
  // Logs sights until the file comes within `room` bytes of the end of its first page,
  // where tmpfs gives no more room once the rest is taken.
  void growLogTo(const std::string& path, std::size_t room) {
    fix::ObsCorrections c;
    // Adds whole sight records while more than 250 bytes are left before the target size, then
    // pads with one '#' line to reach it exactly. With room 100 the file ends at 3996 bytes,
    // leaving 100 bytes in its first page.
    while (std::filesystem::file_size(path) + 250 < 4096 - room)
      ASSERT_TRUE(fix::logSight(starSight(1, "Dubhe", 36), c).written);
    const std::size_t left = 4096 - room - std::filesystem::file_size(path);
    std::ofstream(path, std::ios::app) << std::string(left - 1, '#') << "\n"; // a line the reader never sees here
  }
  std::filesystem::path dir;
  bool mounted = false;
};

// Reads the whole file in binary, so the bytes are compared exactly as they are on disk.
std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FullDisk, AFailedWriteIsCutBackToTheLastWholeRecordSaidOnceAndTriedAgain) {
  const std::string path = (dir / "log.csv").string();
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::ObsCorrections c;
  growLogTo(path, 100); // room for part of a record only
  fill();
  const std::string before = contentsOf(path);
  // The record is longer than the 100 bytes left, so the write fails partway through.
  const fix::LogOutcome failed = fix::logSight(starSight(2, "Regulus", 97), c);
  EXPECT_FALSE(failed.written);
  // The notice gives the path and the system's reason, and says logging has stopped.
  EXPECT_EQ(failed.notice, "Sight log " + path + ": cannot write (No space left on device); sights are no longer logged");
  // The part of the record that was written is taken back, leaving the file as it was before.
  EXPECT_EQ(contentsOf(path), before) << "the cut record taken back";
  const fix::LogOutcome failedAgain = fix::logSight(starSight(3, "Sirius", 167), c);
  EXPECT_FALSE(failedAgain.written);
  // A second failure gives no notice, so the navigator is told once and not at every sight.
  EXPECT_EQ(failedAgain.notice, "") << "said once";

  std::filesystem::remove(dir / "filler");
  // With the filler gone there is room again; the next sight is written and the notice says
  // logging has resumed.
  const fix::LogOutcome again = fix::logSight(starSight(4, "Vega", 60), c);
  EXPECT_TRUE(again.written);
  EXPECT_EQ(again.notice, "Sight log " + path + ": sights are logged again");
  const std::string after = contentsOf(path);
  EXPECT_EQ(after.rfind(before, 0), 0u);
  // The new record follows the old bytes directly on a line of its own; Regulus and Sirius, which
  // failed, are not written.
  EXPECT_EQ(after.substr(before.size()), fix::sightLogRecord(starSight(4, "Vega", 60), c) + "\n")
      << "the next record on a line of its own";
}

TEST_F(FullDisk, AFixThatDoesNotFitLeavesNoneOfItsRecords) {
  const std::string path = (dir / "log.csv").string();
  ASSERT_EQ(fix::openSightLog(path), "");
  // A fix writes four records, its three sights and itself, and 500 bytes hold only one or two of
  // them.
  growLogTo(path, 500); // room for a record or two, not the fix's four
  fill();
  const std::string before = contentsOf(path);
  fix::fixData = aFix();
  fix::sightCount = 3;
  for (int k = 1; k <= 3; ++k) fix::Sights[k] = starSight(k, "Dubhe", 36.0 * k);
  EXPECT_FALSE(fix::logComputedFix(2).written);
  fix::sightCount = 0;
  // None of the fix's records are left in the file, not even the ones that fitted.
  EXPECT_EQ(contentsOf(path), before);
}

TEST(SightLog, ALogWhoseDirectoryIsRemovedSaysSoAndIsWrittenAgainWhenItComesBack) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("korvanix-gone-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "log.csv").string();
  ASSERT_EQ(fix::openSightLog(path), "");
  fix::ObsCorrections c;
  ASSERT_TRUE(fix::logSight(starSight(1, "Dubhe", 36), c).written);
  std::filesystem::remove_all(dir);
  // Once the directory is removed, the write must fail with the system's reason instead of going
  // into the removed file.
  const fix::LogOutcome lost = fix::logSight(starSight(2, "Regulus", 97), c);
  EXPECT_FALSE(lost.written) << "a record written into a removed file would be lost in silence";
  EXPECT_EQ(lost.notice, "Sight log " + path + ": cannot write (No such file or directory); sights are no longer logged");
  std::filesystem::create_directories(dir);
  // When the directory exists again, the next sight is written and the notice says logging has
  // resumed.
  const fix::LogOutcome back = fix::logSight(starSight(3, "Sirius", 167), c);
  EXPECT_TRUE(back.written);
  EXPECT_EQ(back.notice, "Sight log " + path + ": sights are logged again");
  // The log is made anew: its header and only the Sirius record. Dubhe went with the old file and
  // Regulus was never written.
  EXPECT_EQ(contentsOf(path), std::string(fix::sightLogHeader) + "\n" + fix::sightLogRecord(starSight(3, "Sirius", 167), c) + "\n");
  std::filesystem::remove_all(dir);
}

} // namespace
