// The committed geographic data as the program is given it: counts, order, names and
// positions of the place files, the ocean features and ports where they belong, the
// islands of the coast files, and loading by the start-up questions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/geographic_data.hpp"
#include "charts/place_records.hpp"
#include "data_writer.hpp"
#include "geo_facts.hpp"
#include "geo_geometry.hpp"
#include "tools/committed_land.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "support/scripted_console.hpp"

namespace {

const std::string dataDir = std::string(KORVANIX_SOURCE_DIR) + "/data/";

std::vector<uint8_t> fileBytes(const std::string& name) {
  std::string text;
  EXPECT_TRUE(platform::readTextFile(dataDir + name, text)) << name;
  return std::vector<uint8_t>(text.begin(), text.end());
}

shell::Configuration committedConfiguration() {
  shell::Configuration c;
  EXPECT_TRUE(datawriter::readConfiguration(dataDir + "GASH.BIN", c));
  return c;
}

std::vector<charts::PlaceRecord> places(const std::string& name) {
  const std::vector<uint8_t> bytes = fileBytes(name);
  std::vector<charts::PlaceRecord> records;
  for (std::size_t k = 0; k + charts::placeRecordSize <= bytes.size(); k += charts::placeRecordSize)
    records.push_back(charts::decodePlaceRecord(bytes.data() + k));
  return records;
}

struct CoastRecord {
  int16_t lat, lon;
};

std::vector<std::vector<CoastRecord>> coastLines(const std::string& name) {
  const std::vector<uint8_t> bytes = fileBytes(name);
  std::vector<std::vector<CoastRecord>> lines(1);
  for (std::size_t k = 0; k + charts::coastRecordSize <= bytes.size(); k += charts::coastRecordSize) {
    const CoastRecord r{platform::int16At(bytes.data() + k), platform::int16At(bytes.data() + k + 2)};
    if (r.lat == charts::coastBreak)
      lines.emplace_back();
    else
      lines.back().push_back(r);
  }
  return lines;
}

using testsupport::coast50;
using testsupport::land50;

TEST(GeographicFiles, CountsMatchTheFilesAndTheirCapacities) {
  const shell::Configuration c = committedConfiguration();
  struct Case {
    const char* file;
    int recordSize, count, least, most;
  };
  const Case cases[] = {
      {"PORT.BIN", charts::placeRecordSize, c.portCount, 1300, charts::portCapacity},
      {"OCEAN.BIN", charts::placeRecordSize, c.oceanCount, 300, charts::oceanCapacity},
      {"COUNTRY.BIN", charts::placeRecordSize, c.countryCount, 150, charts::countryCapacity},
      {"CITY.BIN", charts::placeRecordSize, c.cityCount, charts::cityCapacity, charts::cityCapacity},
      {"COAST1.BIN", charts::coastRecordSize, c.coast1Count, charts::coast2Capacity + 1, charts::coast1Capacity},
      {"COAST2.BIN", charts::coastRecordSize, c.coast2Count, 1000, charts::coast2Capacity},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    EXPECT_EQ(fileBytes(k.file).size(), static_cast<std::size_t>(k.count) * static_cast<std::size_t>(k.recordSize));
    EXPECT_GE(k.count, k.least);
    EXPECT_LE(k.count, k.most);
  }
}

TEST(GeographicFiles, PlacesAreInCodePageOrderWithSoundNamesAndPositions) {
  for (const char* file : {"PORT.BIN", "OCEAN.BIN", "COUNTRY.BIN", "CITY.BIN"}) {
    SCOPED_TRACE(file);
    const std::vector<charts::PlaceRecord> records = places(file);
    for (std::size_t k = 0; k < records.size(); ++k) {
      const charts::PlaceRecord& r = records[k];
      EXPECT_FALSE(r.placeName.empty()) << k;
      EXPECT_LE(std::abs(r.latHund), 9000) << r.placeName;
      EXPECT_LE(std::abs(r.longHund), 18000) << r.placeName;
      for (char ch : r.placeName) EXPECT_GE(static_cast<unsigned char>(ch), 32) << r.placeName;
      if (k > 0) {
        EXPECT_LE(records[k - 1].placeName, r.placeName); // char_traits<char> compares bytes unsigned
      }
    }
  }
}

TEST(GeographicFiles, OceanFeaturesLieAtSeaAndCapesAndIslandsByACoast) {
  int features = 0;
  for (const geofacts::OceanFeature& f : geofacts::oceanFeatures) {
    ++features;
    const std::string fault = geofacts::featureFault(f, geodata::onLand(land50(), f.lat, f.lon),
                                                     geodata::coastDistanceNm(coast50(), f.lat, f.lon));
    EXPECT_EQ(fault, "");
  }
  EXPECT_EQ(features, committedConfiguration().oceanCount);
  // The check itself: a sea on land and an island out at sea are faults.
  const geofacts::OceanFeature seaInFrance{"sea", "Sea of Paris", 48.85, 2.35};
  const geofacts::OceanFeature islandAtSea{"island", "Nowhere Island", 35, -40};
  EXPECT_NE(geofacts::featureFault(seaInFrance, geodata::onLand(land50(), 48.85, 2.35), 100), "");
  EXPECT_NE(geofacts::featureFault(islandAtSea, false, geodata::coastDistanceNm(coast50(), 35, -40)), "");
}

TEST(GeographicFiles, PortsLieByTheCoast) {
  for (const charts::PlaceRecord& p : places("PORT.BIN")) {
    const double lat = p.latHund / 100.0, lon = p.longHund / 100.0;
    const double distance = geodata::coastDistanceNm(coast50(), lat, lon);
    if (geodata::onLand(land50(), lat, lon)) {
      const bool greatLakes = lat > 41 && lat < 49 && lon > -92.5 && lon < -76;
      if (!greatLakes) {
        EXPECT_LE(distance, 60.5) << p.placeName; // 0.5 nm for the rounding to hundredths
      }
    } else {
      EXPECT_LE(distance, 5.5) << p.placeName;
    }
  }
}

// The line of a coast file that encloses a point, by the count of crossings along the
// meridian to the North Pole.
int enclosingLine(const std::vector<std::vector<CoastRecord>>& lines, double lat, double lon) {
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::vector<CoastRecord>& line = lines[l];
    if (line.size() < 4 || line.front().lat != line.back().lat || line.front().lon != line.back().lon) continue;
    geodata::Land one;
    one.rings.emplace_back();
    for (std::size_t k = 0; k + 1 < line.size(); ++k)
      one.rings.back().push_back(geodata::geoPoint(line[k].lat / 100.0, line[k].lon / 100.0));
    if (geodata::onLand(one, lat, lon)) return static_cast<int>(l);
  }
  return -1;
}

TEST(GeographicFiles, CoastFilesDrawTheIslandsEachAsAClosedLine) {
  for (const char* file : {"COAST1.BIN", "COAST2.BIN"}) {
    SCOPED_TRACE(file);
    const std::vector<std::vector<CoastRecord>> lines = coastLines(file);
    for (const std::vector<CoastRecord>& line : lines) EXPECT_GE(line.size(), 2u); // no empty or doubled break
    std::vector<int> found;
    for (const geofacts::Island& island : geofacts::checkedIslands) {
      const int line = enclosingLine(lines, island.lat, island.lon);
      EXPECT_GE(line, 0) << island.name;
      for (int other : found) EXPECT_NE(line, other) << island.name << " shares its line";
      found.push_back(line);
    }
  }
}

class CommittedDataLoading : public testsupport::ScriptedConsole {
protected:
  void SetUp() override {
    ScriptedConsole::SetUp();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDir);
    savedConfig = shell::config;
    shell::config = committedConfiguration();
    charts::portsLoaded = charts::oceanLoaded = charts::placesLoaded = false;
  }
  void TearDown() override {
    shell::config = savedConfig;
    charts::portsLoaded = charts::oceanLoaded = charts::placesLoaded = false;
    std::filesystem::current_path(previous);
    ScriptedConsole::TearDown();
  }
  shell::Configuration savedConfig;
  std::filesystem::path previous;
};

TEST_F(CommittedDataLoading, YesToAllReadsEveryFileAndTheHighResolutionCoast) {
  keys("yyyy");
  charts::loadGeographicData();
  EXPECT_TRUE(charts::portsLoaded && charts::oceanLoaded && charts::placesLoaded);
  EXPECT_EQ(charts::coastCount, shell::config.coast1Count);
  EXPECT_EQ(row(18), "             Reading Coast Data      100 mile resolution");
  const std::vector<uint8_t> coast = fileBytes("COAST1.BIN");
  EXPECT_EQ(std::memcmp(charts::geography.coast, coast.data(), coast.size()), 0);
  const std::vector<uint8_t> ports = fileBytes("PORT.BIN");
  EXPECT_EQ(std::memcmp(charts::geography.ports, ports.data(), ports.size()), 0);
  EXPECT_EQ(charts::placeRecord(charts::PlaceKind::countries, charts::placeCount(charts::PlaceKind::countries) - 1)
                .placeName,
            "Zimbabwe");
}

TEST_F(CommittedDataLoading, NoToAllReadsOnlyTheLowResolutionCoast) {
  keys("nnnn");
  charts::loadGeographicData();
  EXPECT_FALSE(charts::portsLoaded || charts::oceanLoaded || charts::placesLoaded);
  EXPECT_EQ(charts::coastCount, shell::config.coast2Count);
  EXPECT_EQ(row(18), "             Reading Coast Data      200 mile resolution");
  const std::vector<uint8_t> coast = fileBytes("COAST2.BIN");
  EXPECT_EQ(std::memcmp(charts::geography.coast, coast.data(), coast.size()), 0);
}

} // namespace
