/*
 * Tests start-up loading: startUp reads GASH.BIN and the record files it counts, prints the title
 * and progress rows, and copies the start position and units into the fix and console state. The
 * fixture moves into a fresh temporary directory for each test and moves back afterwards, so data
 * files are found by bare name. Records are written marked with their number, and the target
 * tables are first filled with 0xEE, so a test can see which slots were written and where reading
 * stopped. loadGeographicData and loadRecords are also driven directly to check the yes/no
 * questions and the record limits.
 */
#include "shell/start_up.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "astro/catalogue_blocks.hpp"
#include "astro/sky_positions.hpp"
#include "charts/geographic_data.hpp"
#include "console/units.hpp"
#include "data_writer.hpp"
#include "fix/fix_state.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"
#include "support/scripted_console.hpp"

namespace {

using testsupport::TempDirectory;

// A file of `count` records, record k filled with the byte k (so slots can be told apart).
void writeNumberedRecords(const std::string& path, int recordSize, int count) {
  // Record k, counted from 0, is filled with the byte k + 1, so the first record reads 1; the
  // value wraps past 255.
  std::vector<uint8_t> bytes;
  for (int k = 0; k < count; ++k) bytes.insert(bytes.end(), static_cast<std::size_t>(recordSize), static_cast<uint8_t>(k + 1));
  datawriter::writeBytes(path, bytes.data(), bytes.size());
}

// Records that pass the checks of their contents: only the two bytes the program never
// reads carry the record's number.
void writeMarkedStarRecords(const std::string& path, int count) {
  // Records are zeroed except the first byte, which holds k + 1.
  std::vector<uint8_t> bytes(static_cast<std::size_t>(count * astro::starRecordSize), 0);
  for (int k = 0; k < count; ++k) bytes[static_cast<std::size_t>(k * astro::starRecordSize)] = static_cast<uint8_t>(k + 1);
  datawriter::writeBytes(path, bytes.data(), bytes.size());
}

class StartUpTest : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    previous = std::filesystem::current_path();
    // The old path is saved so TearDown can restore it before the temporary directory is removed.
    std::filesystem::current_path(data.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    ScriptedConsole::TearDown();
  }
  TempDirectory data;
  std::filesystem::path previous;
};

TEST_F(StartUpTest, TitleProgressAndBlocks) {
  shell::Configuration c = datawriter::placeholderConfiguration();
  c.starCount = 5;
  c.notepadCount = 0;
  c.meteorCount = 2;
  c.startLat = 12.5;
  c.startLong = -61.25;
  c.ltunit = 1;
  ASSERT_TRUE(datawriter::writeDataSet(data.path(), c));
  writeMarkedStarRecords(data.file("STAR.BIN"), 15);
  writeNumberedRecords(data.file("NOTEPAD.BIN"), astro::notepadRecordSize, 3);
  writeNumberedRecords(data.file("METEOR.BIN"), astro::meteorRecordSize, 4);
  // 0xEE marks every slot that the load does not write.
  std::memset(astro::catalogue.star, 0xEE, sizeof astro::catalogue.star);
  std::memset(astro::catalogue.notepad, 0xEE, sizeof astro::catalogue.notepad);
  std::memset(astro::catalogue.meteor, 0xEE, sizeof astro::catalogue.meteor);

  shell::startUp();
  EXPECT_EQ(row(3), "         Celestial Navigation Program");
  EXPECT_EQ(row(4), "               KORVANIX v1.5");
  EXPECT_EQ(row(7), "             Map Version");
  EXPECT_EQ(row(9), "             Reading constants");
  EXPECT_EQ(row(10), "             Reading Almanac data");
  EXPECT_EQ(row(11), "             Reading Planetary data");
  EXPECT_EQ(row(12), "             Reading Constellations");
  EXPECT_EQ(row(13), "             Reading Stars data");

  EXPECT_EQ(fix::CurLat, 12.5);
  EXPECT_EQ(fix::CurLong, -61.25);
  EXPECT_EQ(console::ltunit, 1);
  // starCount + 10 records read, record k into slot k - 1, nothing after them.
  EXPECT_EQ(astro::catalogue.star[0], 1);
  EXPECT_EQ(astro::catalogue.star[14 * astro::starRecordSize], 15);
  EXPECT_EQ(astro::catalogue.star[15 * astro::starRecordSize], 0xEE);
  EXPECT_EQ(astro::catalogue.notepad[0], 1) << "a count of 0 still reads record 0";
  EXPECT_EQ(astro::catalogue.notepad[astro::notepadRecordSize], 0xEE);
  // meteorCount 2 reads two records, slot 1 holding 2 and slot 2 still 0xEE, though the file holds
  // four.
  EXPECT_EQ(astro::catalogue.meteor[astro::meteorRecordSize], 2);
  EXPECT_EQ(astro::catalogue.meteor[2 * astro::meteorRecordSize], 0xEE);
}

TEST_F(StartUpTest, UnitLetterErrorStopsWithTheMessageAfterTheProgressText) {
  ASSERT_TRUE(datawriter::writeDataSet(data.path(), datawriter::placeholderConfiguration()));
  std::string text = datawriter::configurationText(datawriter::placeholderConfiguration());
  text.replace(text.find("MNC"), 3, "MXC");
  datawriter::writeText(data.file("GASH.BIN"), text);
  // The unit letter line is rewritten after writeDataSet, so only the ltunit letter is bad.
  // Start-up exits with status 1 and that message.
  EXPECT_EXIT(shell::startUp(), ::testing::ExitedWithCode(1), "GASH.BIN error : ltunit");
}

TEST_F(StartUpTest, WorkTablesStartWithNoPositions) {
  // Clearing two entries first shows that allocWorkTables sets noPosition to 1 in every entry
  // rather than leaving old values.
  astro::bodyPositions[5].noPosition = 0;
  astro::bodyPositions[80].noPosition = 0;
  shell::allocWorkTables();
  for (const astro::BodyPosition& body : astro::bodyPositions) EXPECT_EQ(body.noPosition, 1);
}

TEST_F(StartUpTest, GeographicQuestions) {
  shell::Configuration c = datawriter::placeholderConfiguration();
  c.portCount = 3;
  c.cityCount = 2;
  c.countryCount = 1;
  c.coast1Count = 2600;
  c.coast2Count = 2500;
  ASSERT_TRUE(datawriter::writeDataSet(data.path(), c));
  writeNumberedRecords(data.file("PORT.BIN"), charts::placeRecordSize, 3);
  writeNumberedRecords(data.file("COAST2.BIN"), charts::coastRecordSize, 2500);
  // loadGeographicData takes its counts from shell::config, so the configuration is placed there
  // as well as written to disk.
  shell::config = c;
  std::memset(charts::geography.coast, 0, sizeof charts::geography.coast);
  charts::portsLoaded = charts::oceanLoaded = charts::placesLoaded = false;

  // The Enter given for the ocean question counts as No, the same as the 'n'.
  keys("y\rnY"); // ports yes, ocean no, countries no, high resolution yes
  charts::loadGeographicData();
  EXPECT_EQ(row(14), "             Reading Port data");
  EXPECT_EQ(row(15), "         Read Ocean data ?           No");
  EXPECT_EQ(row(16), "         Read Country & City data ?  No");
  EXPECT_EQ(row(18), "             Reading Coast Data      100 mile resolution");
  EXPECT_TRUE(charts::portsLoaded);
  EXPECT_FALSE(charts::oceanLoaded);
  EXPECT_FALSE(charts::placesLoaded);
  EXPECT_EQ(charts::geography.ports[2 * charts::placeRecordSize], 3);
  // High resolution was chosen, so coastCount comes from coast1Count, 2600.
  EXPECT_EQ(charts::coastCount, 2600);

  // A high-resolution count of exactly 2500 is read from the low-resolution file.
  platform::resetTextScreen();
  c.coast1Count = 2500;
  shell::config = c;
  // Three Enters answer No to ports, ocean and countries before 'Y' picks high resolution.
  keys("\r\r\rY");
  charts::loadGeographicData();
  EXPECT_EQ(charts::coastCount, 2500);
  // The last record of COAST2.BIN holds 2500 cut to a byte, so a match shows all 2500 records came
  // from that file.
  EXPECT_EQ(charts::geography.coast[2499 * charts::coastRecordSize], static_cast<uint8_t>(2500));
  EXPECT_EQ(row(14), "         Read Port data ?            No");

  // A low-resolution count beyond its table is refused, not read from the other file.
  platform::resetTextScreen();
  c.coast1Count = 2600;
  c.coast2Count = 2501;
  shell::config = c;
  keys("\r\r\rN");
  // coast2Count 2501 is larger than the 2500-record table, so the load exits with status 1 and
  // names the count and the file.
  EXPECT_EXIT(charts::loadGeographicData(), ::testing::ExitedWithCode(1),
              "GASH.BIN error : coast2Count asks for 2501 records of COAST2.BIN, more than the 2500");
}

struct LoadFault {
  const char* name;
  int recordsInFile; // -1: no file
  long count;
  const char* message;
};

TEST_F(StartUpTest, MissingShortAndOversizedFilesStopWithAMessageNamingThem) {
  const LoadFault faults[] = {
      {"missing", -1, 10, "Cannot open STAR.BIN"},
      {"short", 12, 15, "too short: 15 records of 49 bytes are needed \\(starCount in GASH.BIN\\), it holds 12"},
      {"over capacity", 700, 660, "starCount asks for 660 records of STAR.BIN, more than the 650"},
  };
  // One buffer, big enough for 650 records of 49 bytes, serves every call; the capacity of 650 is
  // also passed to loadRecords.
  uint8_t block[49 * 650];
  for (const LoadFault& f : faults) {
    const std::string path = data.file("STAR.BIN");
    std::filesystem::remove(path);
    if (f.recordsInFile >= 0) datawriter::writeZeroRecords(path, 49, f.recordsInFile);
    // loadRecords takes the name used in messages, the path, the record size, the count, the
    // table's capacity, the GASH.BIN item and the target. A missing file, a file with fewer
    // records than the count and a count above the capacity each exit with status 1. The messages
    // are matched as regular expressions, hence the escaped parentheses.
    EXPECT_EXIT(shell::loadRecords("STAR.BIN", path, 49, f.count, 650, "starCount", block),
                ::testing::ExitedWithCode(1), f.message)
        << f.name;
  }
  datawriter::writeZeroRecords(data.file("STAR.BIN"), 49, 20);
  shell::loadRecords("STAR.BIN", data.file("STAR.BIN"), 49, 10, 650, "starCount", block); // a longer file is fine
  // A count of 0 is accepted even though the file's length does not divide into 74-byte records.
  shell::loadRecords("PLANET.BIN", data.file("STAR.BIN"), 74, 0, 36, "planetCount", block);
}

} // namespace
