// The writers of the geographic files: names turned into code page 437, records sorted
// as the listing compares them, positions in hundredths, and bad data refused with a
// message that names the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/geographic_data.hpp"
#include "charts/place_records.hpp"
#include "data_writer.hpp"
#include "platform/typed_file.hpp"

namespace {

std::string cp437(const std::string& utf8) {
  std::string name, error;
  EXPECT_TRUE(datawriter::cp437Name(utf8, name, error)) << error;
  return name;
}

TEST(GeoWriter, NamesKeepTheLettersOfTheCodePageAndLoseOtherAccents) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"Paris", "Paris"},
      {"São Paulo", "Sao Paulo"},              // ã is not in the code page
      {"Łódź", "L\xA2" "dz"},                  // Ł and ź lose their marks, ó is in the code page
      {"Zürich", "Z\x81rich"},                 // ü kept
      {"Bogotá", "Bogot\xA0"},                 // á kept
      {"Córdoba", "C\xA2rdoba"},
      {"Peñas", "Pe\xA4" "as"},
      {"Montréal", "Montr\x82" "al"},
      {"Hagåtña", "Hag\x86t\xA4" "a"},
      {"Þingvellir", "Thingvellir"},           // one letter becomes two
      {"Øresund", "Oresund"},
      {"Hồ Chí Minh", "Ho Ch\xA1 Minh"},       // Vietnamese letters lose their marks
      {"Ka\xCA\xBBula", "Ka'ula"},             // the Hawaiian okina
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(cp437(c.utf8), c.cp437);
  }
}

TEST(GeoWriter, NamesTooLongOrWithoutAFormAreRefused) {
  std::string name, error;
  EXPECT_TRUE(datawriter::cp437Name(std::string(25, 'a'), name, error));
  EXPECT_FALSE(datawriter::cp437Name(std::string(26, 'a'), name, error));
  EXPECT_NE(error.find("longer than 25"), std::string::npos) << error;
  // 24 letters and a Þ: 26 characters once transliterated.
  EXPECT_FALSE(datawriter::cp437Name(std::string(24, 'a') + "Þ", name, error));
  EXPECT_FALSE(datawriter::cp437Name("北京", name, error));
  EXPECT_NE(error.find("U+5317"), std::string::npos) << error;
  EXPECT_FALSE(datawriter::cp437Name("bad \xC3", name, error));
  EXPECT_NE(error.find("not UTF-8"), std::string::npos) << error;
}

std::vector<charts::PlaceRecord> decoded(const std::vector<uint8_t>& bytes) {
  std::vector<charts::PlaceRecord> records;
  for (std::size_t k = 0; k + charts::placeRecordSize <= bytes.size(); k += charts::placeRecordSize)
    records.push_back(charts::decodePlaceRecord(bytes.data() + k));
  return records;
}

TEST(GeoWriter, PlacesAreSortedByCodePageBytesWithRoundedPositions) {
  const std::vector<datawriter::NamedPlace> places = {
      {"Öland", 56.7, 16.6}, {"Zanzibar", -6.1, 39.35}, {"Åland", 60.2, 20.0},
      {"aardvark Bay", 1, 1}, {"Southampton", 50.9097, -1.40435}, {"Bay of Biscay", 45, -4},
  };
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(datawriter::placeFileBytes("OCEAN.BIN", places, 750, bytes, error)) << error;
  const std::vector<charts::PlaceRecord> records = decoded(bytes);
  ASSERT_EQ(records.size(), 6u);
  // Capitals, then small letters, then the accented capitals of the upper half.
  const char* order[] = {"Bay of Biscay", "Southampton", "Zanzibar", "aardvark Bay", "\x8F" "land", "\x99" "land"};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(records[k].placeName, order[k]) << k;
  EXPECT_EQ(records[1].latHund, 5091);
  EXPECT_EQ(records[1].longHund, -140);
  EXPECT_EQ(records[2].latHund, -610);
  EXPECT_EQ(records[2].longHund, 3935);
}

TEST(GeoWriter, BadPlacesAreRefusedNamingTheRecord) {
  struct Case {
    datawriter::NamedPlace place;
    const char* expected;
  };
  const Case cases[] = {
      {{"North of the Pole", 90.01, 0}, "record 2 \"North of the Pole\""},
      {{"Past the Date Line", 10, -180.5}, "record 2 \"Past the Date Line\""},
      {{"A name far too long for the field", 10, 10}, "record 2: \"A name far too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place.name);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(datawriter::placeFileBytes("PORT.BIN", {{"Aden", 12.8, 45.0}, c.place}, 1800, bytes, error));
    EXPECT_NE(error.find("PORT.BIN"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(datawriter::placeFileBytes("CITY.BIN", {{"A", 90, 180}, {"B", -90, -180}}, 2, bytes, error)) << error;
  EXPECT_FALSE(datawriter::placeFileBytes("CITY.BIN", {{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}}, 2, bytes, error));
  EXPECT_NE(error.find("CITY.BIN: 3 places, more than its capacity of 2"), std::string::npos) << error;
}

TEST(GeoWriter, CoastLinesAreJoinedByBreakRecords) {
  const std::vector<std::vector<datawriter::CoastPosition>> lines = {
      {{64.0, -22.0}, {66.5, -16.0}, {64.0, -22.0}},
      {{-42.0, 146.0}, {-43.6, 146.8}},
  };
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(datawriter::coastFileBytes("COAST2.BIN", lines, 2500, bytes, error)) << error;
  ASSERT_EQ(bytes.size(), 6u * charts::coastRecordSize);
  const auto record = [&](int k) {
    return std::make_pair(platform::int16At(bytes.data() + 4 * k), platform::int16At(bytes.data() + 4 * k + 2));
  };
  using Record = std::pair<int16_t, int16_t>;
  EXPECT_EQ(record(0), Record(6400, -2200));
  EXPECT_EQ(record(3).first, charts::coastBreak); // only between lines
  EXPECT_EQ(record(5), Record(-4360, 14680));
}

TEST(GeoWriter, BadCoastPointsAreRefusedNamingTheLineAndPoint) {
  struct Case {
    datawriter::CoastPosition point;
    const char* expected;
  };
  const Case cases[] = {
      {{200.0, 10.0}, "line 2 point 2 (200.0000, 10.0000): its latitude is the break value 20000"},
      {{-90.5, 10.0}, "line 2 point 2 (-90.5000, 10.0000): beyond 90"},
      {{10.0, 181.0}, "line 2 point 2 (10.0000, 181.0000): beyond 90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(datawriter::coastFileBytes("COAST1.BIN", {{{1, 1}, {2, 2}}, {{3, 3}, c.point}}, 4000, bytes, error));
    EXPECT_NE(error.find(std::string("COAST1.BIN ") + c.expected), std::string::npos) << error;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // Two lines of two points and their break: five records.
  EXPECT_TRUE(datawriter::coastFileBytes("COAST2.BIN", {{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}, 5, bytes, error));
  EXPECT_FALSE(datawriter::coastFileBytes("COAST2.BIN", {{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}}, 4, bytes, error));
  EXPECT_NE(error.find("COAST2.BIN: 5 records, more than its capacity of 4"), std::string::npos) << error;
}

} // namespace
