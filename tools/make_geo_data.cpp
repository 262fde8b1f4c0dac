// Builds the program's geographic data files from the text tables under data/src and the
// ocean features of tools/geo_facts.hpp.
//   make_geo_data SOURCE_DIR OUTPUT_DIR
// Writes PORT.BIN, OCEAN.BIN, COUNTRY.BIN, CITY.BIN, COAST1.BIN, COAST2.BIN and
// GEOGRAPHY.md into OUTPUT_DIR, and the geographic counts into its GASH.BIN (the rest of
// an existing GASH.BIN is kept). Stops with a message, writing nothing, on bad data.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/geographic_data.hpp"
#include "coast_lines.hpp"
#include "data_writer.hpp"
#include "geo_facts.hpp"
#include "geo_geometry.hpp"

namespace {

using geodata::GeoPoint;
using geodata::Polyline;

// ---------------------------------------------------------------- choices

constexpr double coast1MinAreaKm2 = 5000;  // every island about this large is drawn
constexpr double coast2MinAreaKm2 = 5000;
constexpr int coast1Records = charts::coast1Capacity;
constexpr int coast2Records = charts::coast2Capacity;

constexpr double inlandLimitNm = 60; // a port farther inland is a dry or river port
constexpr double seaLimitNm = 5;     // a port farther out at sea has a wrong position
constexpr double duplicateNm = 5;    // the same name this close is the same port
constexpr double mendAshoreNm = 15;  // a place of the port's name this near the coast can mend it

constexpr double cityCountryMinimum = 100000; // a country with a city this large shows its largest

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_geo_data: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::string> dataLines(const std::string& path) {
  return datawriter::sourceLinesOrExit("make_geo_data: ", path);
}

std::string restOf(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const std::size_t start = rest.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : rest.substr(start);
}

double milesBetween(double lat1, double lon1, double lat2, double lon2) {
  return geodata::pointDistance(geodata::geoPoint(lat1, lon1).v, geodata::geoPoint(lat2, lon2).v) *
         geodata::earthRadiusNm;
}

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

void writeOrFail(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!datawriter::writeBytes(path, bytes.data(), bytes.size())) fail("cannot write " + path);
}

// ---------------------------------------------------------------- coast

struct CoastFile {
  const char* name = "";
  double minArea = 0;
  int records = 0;
  std::vector<Polyline> lines;
  int points = 0, closedLines = 0, fileRecords = 0;
  double worstKept = 0, medianKept = 0, worstAll = 0, medianAll = 0;
  std::string worstPlace;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Distances from every coast vertex of the source to the simplified coast: over the
// rings drawn, and over every ring (small islands left out count with their distance
// to the nearest coast drawn).
void measure(const geodata::Land& land, CoastFile& file) {
  geodata::EdgeSet drawn;
  for (const Polyline& line : file.lines) drawn.addLine(line);
  std::vector<double> kept, all;
  for (const Polyline& ring : land.rings) {
    const bool isDrawn = geodata::ringAreaKm2(ring) >= file.minArea;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      if (geodata::isCutEdge(ring[i], ring[(i + 1) % ring.size()]) &&
          geodata::isCutEdge(ring[(i + ring.size() - 1) % ring.size()], ring[i]))
        continue; // a point only on cut edges is no coast
      const double d = drawn.nearest(ring[i].v) * geodata::earthRadiusNm;
      all.push_back(d);
      if (!isDrawn) continue;
      kept.push_back(d);
      if (d > file.worstKept) {
        file.worstKept = d;
        file.worstPlace = format("%.2f, %.2f", ring[i].lat, ring[i].lon);
      }
    }
  }
  file.medianKept = median(kept);
  file.worstAll = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
  file.medianAll = median(all);
}

std::vector<uint8_t> buildCoast(const geodata::Land& land, CoastFile& file) {
  const std::vector<geodata::CoastLine> lines = geodata::coastLines(land, file.minArea);
  file.lines = geodata::simplifyCoast(lines, file.records);
  std::vector<std::vector<datawriter::CoastPosition>> positions;
  for (std::size_t l = 0; l < file.lines.size(); ++l) {
    positions.emplace_back();
    for (const GeoPoint& p : file.lines[l]) positions.back().push_back({p.lat, p.lon});
    file.points += static_cast<int>(file.lines[l].size());
    if (lines[l].closed) ++file.closedLines;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!datawriter::coastFileBytes(file.name, positions, file.records, bytes, error)) fail(error);
  file.fileRecords = static_cast<int>(bytes.size() / charts::coastRecordSize);
  measure(land, file);
  return bytes;
}

// A closed line of the file round the point (by the same count along the meridian to the
// North Pole as the land test), and its number of points; 0 when none.
int enclosingLinePoints(const CoastFile& file, double lat, double lon) {
  for (const Polyline& line : file.lines) {
    if (line.size() < 4 || line.front().lat != line.back().lat || line.front().lon != line.back().lon) continue;
    geodata::Land one;
    one.rings.push_back(Polyline(line.begin(), line.end() - 1));
    if (geodata::onLand(one, lat, lon)) return static_cast<int>(line.size());
  }
  return 0;
}

// ---------------------------------------------------------------- ports

struct PortReport {
  int source = 0, noPosition = 0, inland = 0, inlandMended = 0, keptInland = 0, atSea = 0, atSeaMended = 0,
      duplicates = 0;
  std::vector<std::string> inlandNames, inlandMendedNames, keptInlandNames, atSeaNames, atSeaMendedNames,
      duplicateNames;
};

struct City {
  std::string country, name;
  long population = 0;
  bool capital = false;
  double lat = 0, lon = 0;
};

bool isLakePort(const std::string& code) {
  for (const char* lakePort : geofacts::lakePorts)
    if (code == lakePort) return true;
  return false;
}

// The name without a note in brackets: "Annaba (ex Bone)" is Annaba.
std::string plainName(const std::string& name) {
  std::string plain = name.substr(0, name.find(" ("));
  for (char& c : plain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain;
}

// A place of the port's name in the port's country (the first two letters of its
// UN/LOCODE) that lies where a port can be: ashore near the coast, or just off it.
const City* mendingPlace(const std::string& code, const std::string& name, const std::vector<City>& cities,
                         const geodata::Land& land, const geodata::EdgeSet& coast) {
  for (const City& c : cities) {
    if (c.country != code.substr(0, 2) || plainName(c.name) != plainName(name)) continue;
    const double distance = geodata::coastDistanceNm(coast, c.lat, c.lon);
    if (distance <= (geodata::onLand(land, c.lat, c.lon) ? mendAshoreNm : seaLimitNm)) return &c;
  }
  return nullptr;
}

std::vector<datawriter::NamedPlace> choosePorts(const std::string& src, const geodata::Land& land,
                                                const geodata::EdgeSet& coast, const std::vector<City>& cities,
                                                PortReport& report) {
  std::vector<datawriter::NamedPlace> ports;
  for (const std::string& line : dataLines(src + "ports.txt")) {
    std::istringstream in(line);
    std::string code, latText, lonText;
    in >> code >> latText >> lonText;
    const std::string name = restOf(in);
    ++report.source;
    if (latText == "-") {
      ++report.noPosition;
      continue;
    }
    double lat = std::stod(latText), lon = std::stod(lonText);
    const double distance = geodata::coastDistanceNm(coast, lat, lon);
    const bool ashore = geodata::onLand(land, lat, lon);
    const bool inland = ashore && distance > inlandLimitNm;
    const bool atSea = !ashore && distance > seaLimitNm;
    if (inland && isLakePort(code)) {
      ++report.keptInland;
      report.keptInlandNames.push_back(name);
    } else if (inland || atSea) {
      const City* mend = mendingPlace(code, name, cities, land, coast);
      if (mend == nullptr) {
        ++(inland ? report.inland : report.atSea);
        (inland ? report.inlandNames : report.atSeaNames).push_back(name);
        continue;
      }
      ++(inland ? report.inlandMended : report.atSeaMended);
      (inland ? report.inlandMendedNames : report.atSeaMendedNames).push_back(name);
      lat = mend->lat;
      lon = mend->lon;
    }
    bool duplicate = false;
    for (const datawriter::NamedPlace& p : ports)
      if (p.name == name && milesBetween(p.lat, p.lon, lat, lon) <= duplicateNm) duplicate = true;
    if (duplicate) {
      ++report.duplicates;
      report.duplicateNames.push_back(name);
      continue;
    }
    ports.push_back({name, lat, lon});
  }
  return ports;
}

// ---------------------------------------------------------------- cities and countries

std::vector<City> readCities(const std::string& src) {
  std::vector<City> cities;
  for (const std::string& line : dataLines(src + "cities.txt")) {
    std::istringstream in(line);
    long id = 0;
    int capital = 0;
    City c;
    in >> id >> c.country >> c.population >> capital >> c.lat >> c.lon;
    c.capital = capital != 0;
    c.name = restOf(in);
    cities.push_back(c);
  }
  return cities;
}

struct CityReport {
  int candidates = 0, largestOfCountry = 0, capitals = 0, byPopulation = 0;
  long smallestByPopulation = 0;
};

// The largest city of every country that has one of 100,000 people, the capitals, then
// the largest of the rest until the file is full.
std::vector<datawriter::NamedPlace> chooseCities(const std::vector<City>& cities, CityReport& report) {
  std::vector<const City*> order;
  for (const City& c : cities) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const City* a, const City* b) { return a->population > b->population; });
  report.candidates = static_cast<int>(cities.size());
  std::vector<const City*> chosen;
  std::set<const City*> taken;
  const auto take = [&](const City* c) {
    if (chosen.size() >= static_cast<std::size_t>(charts::cityCapacity) || taken.count(c)) return false;
    chosen.push_back(c);
    taken.insert(c);
    return true;
  };
  std::set<std::string> countries;
  for (const City* c : order)
    if (c->population >= cityCountryMinimum && countries.insert(c->country).second && take(c)) ++report.largestOfCountry;
  for (const City* c : order)
    if (c->capital && take(c)) ++report.capitals;
  for (const City* c : order)
    if (take(c)) {
      ++report.byPopulation;
      report.smallestByPopulation = c->population;
    }
  std::vector<datawriter::NamedPlace> places;
  for (const City* c : chosen) places.push_back({c->name, c->lat, c->lon});
  return places;
}

struct CountryReport {
  int source = 0;
  std::vector<std::string> leftOut;
};

std::vector<datawriter::NamedPlace> chooseCountries(const std::string& src, CountryReport& report) {
  struct Country {
    datawriter::NamedPlace place;
    double area;
  };
  std::vector<Country> countries;
  for (const std::string& line : dataLines(src + "countries.txt")) {
    std::istringstream in(line);
    Country c{};
    in >> c.place.lat >> c.place.lon >> c.area;
    c.place.name = restOf(in);
    countries.push_back(c);
  }
  report.source = static_cast<int>(countries.size());
  // More than the file holds: the smallest stay out.
  std::stable_sort(countries.begin(), countries.end(), [](const Country& a, const Country& b) { return a.area > b.area; });
  std::vector<datawriter::NamedPlace> places;
  for (const Country& c : countries) {
    if (places.size() < static_cast<std::size_t>(charts::countryCapacity))
      places.push_back(c.place);
    else
      report.leftOut.push_back(c.place.name);
  }
  return places;
}

// ---------------------------------------------------------------- ocean features

struct OceanReport {
  std::map<std::string, int> byKind;
  std::vector<std::string> faults;
};

std::vector<datawriter::NamedPlace> oceanFeatures(const geodata::Land& land, const geodata::EdgeSet& coast,
                                                  OceanReport& report) {
  std::vector<datawriter::NamedPlace> places;
  for (const geofacts::OceanFeature& f : geofacts::oceanFeatures) {
    ++report.byKind[f.kind];
    places.push_back({f.name, f.lat, f.lon});
    const std::string fault = geofacts::featureFault(f, geodata::onLand(land, f.lat, f.lon),
                                                     geodata::coastDistanceNm(coast, f.lat, f.lon));
    if (!fault.empty()) report.faults.push_back(fault);
  }
  return places;
}

// ---------------------------------------------------------------- report

std::string namesList(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) text += (k ? ", " : "") + names[k];
  return text.empty() ? "none" : text;
}

std::string coastRow(const CoastFile& f) {
  char row[400];
  std::snprintf(row, sizeof row, "| %s | %d | %d | %d | %d | %.0f | %.1f | %.1f | %.1f | %.1f |\n", f.name, f.fileRecords,
                f.points, static_cast<int>(f.lines.size()), f.closedLines, f.minArea, f.worstKept, f.medianKept,
                f.worstAll, f.medianAll);
  return row;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string src = std::string(argv[1]) + "/";
  const std::string out = std::string(argv[2]) + "/";

  geodata::Land land;
  std::string error;
  if (!geodata::readLand(src + "land50.txt", land, error)) fail(error);
  geodata::EdgeSet coast;
  for (const Polyline& ring : land.rings) coast.addRing(ring);

  // ---- coast
  CoastFile coast1, coast2;
  coast1.name = "COAST1.BIN";
  coast1.minArea = coast1MinAreaKm2;
  coast1.records = coast1Records;
  coast2.name = "COAST2.BIN";
  coast2.minArea = coast2MinAreaKm2;
  coast2.records = coast2Records;
  const std::vector<uint8_t> coast1Bytes = buildCoast(land, coast1);
  const std::vector<uint8_t> coast2Bytes = buildCoast(land, coast2);

  // ---- places
  const std::vector<City> cities = readCities(src);
  PortReport portReport;
  const std::vector<datawriter::NamedPlace> ports = choosePorts(src, land, coast, cities, portReport);
  CityReport cityReport;
  const std::vector<datawriter::NamedPlace> cityPlaces = chooseCities(cities, cityReport);
  CountryReport countryReport;
  const std::vector<datawriter::NamedPlace> countries = chooseCountries(src, countryReport);
  OceanReport oceanReport;
  const std::vector<datawriter::NamedPlace> ocean = oceanFeatures(land, coast, oceanReport);
  if (!oceanReport.faults.empty()) fail("ocean features out of place:\n  " + namesList(oceanReport.faults));

  struct PlaceFile {
    const char* name;
    const std::vector<datawriter::NamedPlace>& places;
    int capacity;
    std::vector<uint8_t> bytes;
  };
  PlaceFile placeFiles[] = {{"PORT.BIN", ports, charts::portCapacity, {}},
                            {"OCEAN.BIN", ocean, charts::oceanCapacity, {}},
                            {"COUNTRY.BIN", countries, charts::countryCapacity, {}},
                            {"CITY.BIN", cityPlaces, charts::cityCapacity, {}}};
  for (PlaceFile& f : placeFiles)
    if (!datawriter::placeFileBytes(f.name, f.places, f.capacity, f.bytes, error)) fail(error);

  // ---- files
  for (const PlaceFile& f : placeFiles) writeOrFail(out + f.name, f.bytes);
  writeOrFail(out + "COAST1.BIN", coast1Bytes);
  writeOrFail(out + "COAST2.BIN", coast2Bytes);
  shell::Configuration c = datawriter::placeholderConfiguration();
  datawriter::readConfiguration(out + "GASH.BIN", c);
  c.portCount = static_cast<int16_t>(ports.size());
  c.countryCount = static_cast<uint8_t>(countries.size());
  c.cityCount = static_cast<int16_t>(cityPlaces.size());
  c.oceanCount = static_cast<int16_t>(ocean.size());
  c.coast1Count = static_cast<int16_t>(coast1.fileRecords);
  c.coast2Count = static_cast<int16_t>(coast2.fileRecords);
  if (!datawriter::writeText(out + "GASH.BIN", datawriter::configurationText(c))) fail("cannot write GASH.BIN");

  // ---- report
  std::string report = "# The geographic data\n\n"
                       "Written by tools/make_geo_data from the tables of data/src and the ocean features of "
                       "tools/geo_facts.hpp. Distances in nautical miles, positions in degrees.\n\n";
  report += "## Coast lines\n\n"
            "Natural Earth 1:50m land, every ring of at least the area given, simplified by a top-down "
            "Douglas-Peucker over the whole world at once (each point kept is the one farthest from the coast "
            "drawn so far) until the file is full. Records count the break between two lines. The distances are "
            "from every vertex of the 1:50m coast to the nearest simplified coast: over the rings drawn, and over "
            "all rings (islands too small to be drawn count with the distance to the nearest coast drawn).\n\n"
            "| File | Records | Points | Lines | Closed lines | Smallest ring km2 | Worst (drawn) | Median (drawn) "
            "| Worst (all) | Median (all) |\n|---|---|---|---|---|---|---|---|---|---|\n";
  report += coastRow(coast1) + coastRow(coast2);
  report += "\nA line that is not closed is an island the source cut along the 180th meridian (Vanua Levu); "
            "Eurasia, Antarctica and Wrangel Island cross that meridian as closed lines.\n";
  report += "\nWorst vertex of the rings drawn: COAST1.BIN at " + coast1.worstPlace + ", COAST2.BIN at " +
            coast2.worstPlace + ".\n\n";
  report += "Islands, each a closed line of its own (points of the line; 0: not drawn):\n\n"
            "| Island | COAST1.BIN | COAST2.BIN |\n|---|---|---|\n";
  for (const geofacts::Island& island : geofacts::checkedIslands)
    report += std::string("| ") + island.name + " | " +
              std::to_string(enclosingLinePoints(coast1, island.lat, island.lon)) + " | " +
              std::to_string(enclosingLinePoints(coast2, island.lat, island.lon)) + " |\n";

  report += "\n## Ports\n\nFrom sea-ports, each checked against the 1:50m coast:\n\n";
  report += "| | Ports |\n|---|---|\n";
  report += "| Entries of the source | " + std::to_string(portReport.source) + " |\n";
  report += "| Without a position, left out | " + std::to_string(portReport.noPosition) + " |\n";
  report += "| More than 60 nm inland, dropped | " + std::to_string(portReport.inland) + " |\n";
  report += "| More than 60 nm inland, mended | " + std::to_string(portReport.inlandMended) + " |\n";
  report += "| More than 60 nm inland on the Great Lakes or the St Lawrence, kept | " +
            std::to_string(portReport.keptInland) + " |\n";
  report += "| More than 5 nm at sea, dropped | " + std::to_string(portReport.atSea) + " |\n";
  report += "| More than 5 nm at sea, mended | " + std::to_string(portReport.atSeaMended) + " |\n";
  report += "| Same name within 5 nm of a port kept, dropped | " + std::to_string(portReport.duplicates) + " |\n";
  report += "| **In PORT.BIN** | **" + std::to_string(ports.size()) + "** |\n\n";
  report += "A port is mended when the place of its name (without a note in brackets) in its country, among the "
            "cities of data/src/cities.txt, lies ashore within 15 nm of the coast or at sea within 5 nm; the port "
            "then takes that place's position.\n\n";
  report += "Dropped inland: " + namesList(portReport.inlandNames) + ".\n\n";
  report += "Mended from inland: " + namesList(portReport.inlandMendedNames) + ".\n\n";
  report += "Kept on the Great Lakes and the St Lawrence: " + namesList(portReport.keptInlandNames) + ".\n\n";
  report += "Dropped at sea: " + namesList(portReport.atSeaNames) + ".\n\n";
  report += "Mended from the sea: " + namesList(portReport.atSeaMendedNames) + ".\n\n";
  report += "Duplicates: " + namesList(portReport.duplicateNames) + ".\n\n";

  report += "## Cities\n\nFrom GeoNames: " + std::to_string(cityReport.candidates) +
            " candidates (100,000 people or a capital). CITY.BIN holds " + std::to_string(cityPlaces.size()) + ": " +
            std::to_string(cityReport.largestOfCountry) + " the largest city of a country that has one of 100,000 or "
            "more, " + std::to_string(cityReport.capitals) + " further capitals, and " +
            std::to_string(cityReport.byPopulation) + " the largest of the rest, down to " +
            std::to_string(cityReport.smallestByPopulation) + " people.\n\n";

  report += "## Countries\n\nCOUNTRY.BIN holds " + std::to_string(countries.size()) + " of the " +
            std::to_string(countryReport.source) + " countries of data/src/countries.txt, each labelled at the pole "
            "of inaccessibility of its largest polygon. Left out as the smallest: " +
            namesList(countryReport.leftOut) + ".\n\n";

  report += "## Ocean features\n\nOCEAN.BIN holds " + std::to_string(ocean.size()) +
            " features. Every ocean, sea, gulf, bay, strait, channel, bank and deep lies at sea by the 1:50m land; "
            "every cape and island within 15 nm of its coast.\n\n| Kind | Features |\n|---|---|\n";
  for (const auto& [kind, count] : oceanReport.byKind) report += "| " + kind + " | " + std::to_string(count) + " |\n";

  if (!datawriter::writeText(out + "GEOGRAPHY.md", report)) fail("cannot write GEOGRAPHY.md");
  std::printf("%s", report.c_str());
  return 0;
}
