#include "astro/catalogue_checks.hpp"

#include <cmath>

#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "platform/real6.hpp"
#include "platform/typed_file.hpp"

namespace astro {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int lastConstellation = 93;
// Magnitude x 100: the Sun's record (-26.7) is the brightest a file holds.
constexpr int brightestMagnitude = -3000, faintestMagnitude = 3000;

// A length-prefixed string: its length within the field, its characters printable.
bool stringFits(const uint8_t* field, int capacity) {
  if (field[0] > capacity) return false;
  for (int i = 1; i <= field[0]; ++i)
    if (field[i] < 32 || field[i] == 127) return false;
  return true;
}

bool within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

std::string fault(const char* file, int record, const std::string& what) {
  return std::string(file) + " record " + std::to_string(record) + ": " + what;
}

} // namespace

std::string checkStarRecords(const uint8_t* block, int records) {
  for (int n = 1; n <= records; ++n) {
    const uint8_t* b = block + (n - 1) * starRecordSize;
    if (!stringFits(b + 2, 3)) return fault("STAR.BIN", n, "the Greek letter is not text");
    if (!stringFits(b + 22, 25)) return fault("STAR.BIN", n, "the name is not text");
    if (b[6] > lastConstellation) return fault("STAR.BIN", n, "constellation " + std::to_string(b[6]) + " beyond 93");
    const int magnitude = platform::int16At(b + 19);
    if (magnitude < brightestMagnitude || magnitude > faintestMagnitude)
      return fault("STAR.BIN", n, "magnitude " + std::to_string(magnitude / 100.0) + " out of range");
    if (n <= 10) continue; // the bodies' records: their places are not read
    if (!within(platform::decodeReal6(b + 7), 0, 360)) return fault("STAR.BIN", n, "right ascension out of 0..360");
    if (!within(platform::decodeReal6(b + 13), -90, 90)) return fault("STAR.BIN", n, "declination out of -90..90");
  }
  return {};
}

std::string checkConstellationRecords(const uint8_t* block, int records) {
  for (int k = 0; k < records; ++k) {
    const uint8_t* b = block + k * constelRecordSize;
    if (!stringFits(b, 3) || !stringFits(b + 16, 30) || !stringFits(b + 47, 20) || !stringFits(b + 68, 21))
      return fault("CONSTEL.BIN", k, "a name is not text");
    if (!within(platform::decodeReal6(b + 4), 0, 2 * pi)) return fault("CONSTEL.BIN", k, "right ascension out of range");
    if (!within(platform::decodeReal6(b + 10), -pi / 2, pi / 2)) return fault("CONSTEL.BIN", k, "declination out of range");
  }
  return {};
}

std::string checkPlanetElements(int planetCount) {
  if (planetCount < lowestPlanetCount || planetCount > highestPlanetCount)
    return "GASH.BIN error : planetCount " + std::to_string(planetCount) + " is not within 8 to 18";
  const int records = 2 * planetCount;
  const int lastCode = planetCount > 8 ? 70 + planetCount - 9 : 10;
  for (int code = 3; code <= lastCode; code = code == 10 ? 70 : code + 1) {
    const std::string& name = almanac[code].name;
    int found = 0;
    for (int k = 0; k < records; ++k)
      if (planets[k].name == name) ++found;
    if (found < 2)
      return "PLANET.BIN: " + std::to_string(found) + " element records for \"" + name + "\" (body " +
             std::to_string(code) + "), two are needed; planetCount " + std::to_string(planetCount);
  }
  return {};
}

} // namespace astro
