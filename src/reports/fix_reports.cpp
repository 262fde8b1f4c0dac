#include "reports/fix_reports.hpp"

#include "astro/ephemeris.hpp"

#include "astro/catalogue_records.hpp"
#include "console/angle_text.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "console/units.hpp"

namespace reports {

using console::anglestr;
using console::putLine;
using console::theIsText;

namespace {

constexpr double notGiven = 9999;

std::string recordName(uint8_t code) { return astro::almanac[code < astro::almanacCapacity ? code : 0].name; }

// The body's wording in the GHA and declination lines.
std::string bodyWording(uint8_t code) {
  if (code == 1 || code == 2) return recordName(code);
  if (code >= 3 && code <= 10) return "Planet " + recordName(code);
  if (code >= 11 && code <= 69) return "Star " + recordName(code);
  if (code >= 70 && code <= 78) return recordName(code);
  return "???";
}

// The accuracy the ephemeris claims, or "not given" for bodies it makes no claim for.
double accuracyOrNotGiven(uint8_t code, bool declination) {
  const double minutes = astro::ephemerisAccuracyMinutes(code, declination);
  return minutes < 0 ? notGiven : minutes;
}

void line(const std::string& label, const std::string& value) { putLine(theIsText(label) + value); }

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

} // namespace

std::string bodyText(const fix::Sight& s) {
  switch (s.sightType) {
  case 0: case 1: case 2: case 3: return fix::sightTypeNames[s.sightType];
  case 4: return "planet " + s.bodyName;
  case 5: case 6: return "star " + s.bodyName;
  default: return s.bodyName;
  }
}

std::string ghaAccuracy(uint8_t code) { return anglestr(accuracyOrNotGiven(code, false), 11); }
std::string decAccuracy(uint8_t code) { return anglestr(accuracyOrNotGiven(code, true), 11); }

void dashes() { putLine(std::string(70, '-')); }

void observationHeading(const fix::Sight& s) {
  putLine(console::centreText(console::integerText(s.obsNo, 2) + " : Observation of " + bodyText(s).substr(0, 30) +
                              " at " + console::timestr(s.obsTime, 0) + " UT on " + console::dateText(s.obsDate)));
  altitudeLine(0, s.Hs);
  altitudeLine(2, s.Ho);
}

void altitudeLine(int kind, double value) {
  line(std::string(fix::altitudeNames[kind & 3]) + " altitude", anglestr(value, 0));
}

void positionLines(double latitude, double longitude) {
  line("Latitude", anglestr(latitude, 2));
  line("Longitude", anglestr(longitude, 3));
}

void ghaDecLines(uint8_t code, double gha, double dec) {
  const std::string wording = bodyWording(code);
  line("GHA of the " + wording, anglestr(gha, 1) + ghaAccuracy(code));
  if (code == 68 || code == 69) {
    line("Polar distance for " + recordName(code), anglestr(dec, 1));
    return;
  }
  line((wording.size() <= 14 ? "Declination of the " : "Dec of the ") + wording, anglestr(dec, 2) + decAccuracy(code));
}

void starLines(uint8_t code, double ariesGha, double sha, double gha, double dec) {
  const std::string name = recordName(code);
  line("GHA of Aries", anglestr(ariesGha, 1));
  line("SHA of " + name, anglestr(sha, 1));
  line("GHA of " + name, anglestr(gha, 1) + ghaAccuracy(code));
  line("Dec of " + name, anglestr(dec, 2) + decAccuracy(code));
}

void ghaDecPlainLines(double gha, double dec) {
  line("GHA", anglestr(gha, 1));
  line("Declination", anglestr(dec, 2));
}

void hpSdLines(double hp, double sd) {
  line("Horizontal Parallax", anglestr(hp, 10));
  line("Semidiameter", anglestr(sd, 10));
}

void courseSpeedLines(double course, double speed) {
  line("Course", rightAligned(anglestr(course, 4), 7));
  line("Speed", console::speedText(speed, console::ltunit));
}

void azimuthRangeLine(double range) { line("Azimuth range", "  " + anglestr(range, 9)); }

void correctionsReport(const fix::ObsCorrections& c) {
  console::countLines(6);
  putLine(console::centreText("Observation Corrections"));
  line("Index Error", anglestr(c.indexError, 10));
  line("Height of eye", console::heightText(c.eyeHeight, console::htunit));
  line("Air temperature", console::temperatureText(c.airTemp, console::tmpunit));
  line("Atmospheric pressure", console::pressureText(c.pressure));
  dashes();
}

void sextantReport(double hs, double indexError, double dip, double ha, double refraction, double parallax, double sd,
                   double ho) {
  console::countLines(10);
  putLine(console::centreText("Sextant corrections"));
  altitudeLine(0, hs);
  line("Index Error", anglestr(indexError, 10));
  line("Correction for dip", anglestr(-dip, 10));
  altitudeLine(1, ha);
  line("Correction for refraction", anglestr(-refraction, 10));
  line("Parallax in altitude", anglestr(parallax, 10));
  line("Semidiameter", anglestr(sd, 10));
  altitudeLine(2, ho);
  dashes();
}

void fixReport(const fix::FixData& f) {
  const bool errorsShown = f.posError != fix::noStandardError;
  console::countLines(11);
  putLine(console::centreText("Position at the Fix"));
  console::dateLine(f.fixDate);
  line("time of the Fix", console::timestr(f.fixTime, 0));
  const bool drErrors = !f.iterate && errorsShown;
  line("DR Lat", anglestr(f.DRLat, 2) + (drErrors ? anglestr(f.latError, 11) : ""));
  line("DR Long", anglestr(f.DRLong, 3) + (drErrors ? anglestr(f.longError, 11) : ""));
  if (f.iterate) {
    line("Fix Lat", anglestr(f.FixLat, 2) + (errorsShown ? anglestr(f.latError, 11) : ""));
    line("Fix Long", anglestr(f.FixLong, 3) + (errorsShown ? anglestr(f.longError, 11) : ""));
  }
  if (errorsShown) line("Standard error in position", anglestr(f.posError, 11));
  courseSpeedLines(f.course, f.speed);
  dashes();
}

void ephemerisReport(const fix::Sight& s) {
  console::countLines(8);
  putLine("  Ephemera for the " + bodyText(s).substr(0, 30) + " at " + console::timestr(s.obsTime, 0) + " UT on " +
          console::dateText(s.obsDate));
  ghaDecLines(s.bodyCode, s.GHA, s.Dec);
  hpSdLines(s.HP, s.SD);
  dashes();
}

void observationReport(const fix::Sight& s) {
  console::countLines(10);
  observationHeading(s);
  ghaDecLines(s.bodyCode, s.GHA, s.Dec);
  hpSdLines(s.HP, s.SD);
  dashes();
}

void interceptReport(const fix::Sight& s) {
  console::countLines(13);
  observationHeading(s);
  if (s.sightType != fix::circumpolarSight) altitudeLine(3, s.Hc);
  ghaDecLines(s.bodyCode, s.GHA, s.Dec);
  hpSdLines(s.HP, s.SD);
  line("Intercept", console::distanceText(s.intercept, console::ltunit));
  line("Azimuth", rightAligned(anglestr(s.Zn, 4), 7));
  dashes();
}

} // namespace reports
