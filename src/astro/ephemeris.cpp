#include "astro/ephemeris.hpp"

#include <cmath>

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/core_output.hpp"
#include "astro/planets.hpp"
#include "astro/precise_places.hpp"
#include "astro/sky_positions.hpp"
#include "astro/stars.hpp"
#include "astro/sun_moon.hpp"
#include "console/angle_text.hpp"
#include "console/text_builders.hpp"

namespace astro {

namespace {

EphemerisMode mode = EphemerisMode::precise;
constexpr double degreesPerRadian = 180 / pi;
constexpr double arcsecondsPerDegree = 3600;
constexpr uint8_t northPoleStar = 68;

bool precise() { return mode == EphemerisMode::precise && ephemerisTablesLoaded(); }

// VSOP87B carries Mercury to Neptune; the rest keep their element sets.
bool vsopBodyOf(uint8_t code, VsopBody& body) {
  static const VsopBody bodies[] = {vsopMercury, vsopVenus, vsopMars, vsopJupiter, vsopSaturn, vsopUranus, vsopNeptune};
  if (code < 3 || code > 9) return false;
  body = bodies[code - 3];
  return true;
}

double horizontalParallax(double distanceAu) {
  return std::asin(earthEquatorialRadiusKm / (distanceAu * auKm)) * degreesPerRadian;
}

BodyEphemeris fromPrecise(const PrecisePlace& p) {
  BodyEphemeris e;
  e.gha = p.gha;
  e.dec = p.dec;
  e.distance = p.distance;
  return e;
}

BodyEphemeris starFromPrecise(double d, const PrecisePlace& p) {
  BodyEphemeris e = fromPrecise(p);
  e.ariesGha = preciseAriesGha(d);
  e.sha = mod360(360 - p.ra);
  return e;
}

void showPlanetStages(double d, uint8_t code, const PlanetStages& s) {
  using console::theIsText;
  auto au = [](double v) { return console::fixedText(v, 15, 10) + " AU"; };
  // Degrees to twelve places, whatever their size: the working figures are not reduced to a range.
  auto angle = [](double radiansValue) { return console::anglestr(radiansValue * degreesPerRadian, 5); };
  writeCoreLine(console::centreText("Heliocentric Places (VSOP87B) for the Planet " + almanac[code].name));
  writeCoreLine(theIsText("Date") + console::dayDateText(d));
  writeCoreLine(theIsText("Time") + "    " + console::dayTimeText(d, 0) + " UT");
  writeCoreLine(theIsText("Planet longitude L") + angle(s.planetL));
  writeCoreLine(theIsText("Planet latitude B") + angle(s.planetB));
  writeCoreLine(theIsText("Planet radius vector R") + au(s.planetR));
  writeCoreLine(theIsText("Earth longitude L") + angle(s.earthL));
  writeCoreLine(theIsText("Earth latitude B") + angle(s.earthB));
  writeCoreLine(theIsText("Earth radius vector R") + au(s.earthR));
  writeCoreLine("");
  pauseOnScreen();
  writeCoreLine(console::centreText("Apparent Place for the Planet " + almanac[code].name));
  writeCoreLine(theIsText("Light time") + console::timestr(s.lightTimeDays, 0));
  writeCoreLine(theIsText("Geocentric distance") + au(s.distance));
  writeCoreLine(theIsText("Apparent right ascension") + console::anglestr(s.ra, 5));
  writeCoreLine(theIsText("Apparent declination") + console::anglestr(s.dec, 5));
  writeCoreLine("");
  pauseOnScreen();
}

} // namespace

void setEphemerisMode(EphemerisMode m) { mode = m; }
EphemerisMode chosenEphemerisMode() { return mode; }

std::string ephemerisModeName() { return precise() ? "precise" : "classic"; }

double ephemerisAccuracyMinutes(uint8_t code, bool declination) {
  // Precise: the worst error measured against the Swiss Ephemeris (0.03', data/ACCURACY.md),
  // as the report shows it to a tenth.
  if (precise() && code >= 1 && code <= 69 && code != 10) return 0.1;
  if (code == 1) return declination ? 1 : 2;
  if (code == 2) return declination ? 15 : 20;
  if (code >= 3 && code <= 10) return 20;
  if (code >= 11 && code <= 69) return 2;
  return -1;
}

BodyEphemeris sunEphemeris(double d) {
  BodyEphemeris e;
  if (!precise()) {
    sunGhaDec(d, e.gha, e.dec, e.hp, e.sd);
    return e;
  }
  e = fromPrecise(preciseSun(d));
  e.hp = horizontalParallax(e.distance);
  e.sd = sunSemiDiameterAt1Au / e.distance / arcsecondsPerDegree;
  return e;
}

BodyEphemeris moonEphemeris(double d) {
  BodyEphemeris e;
  if (!precise()) {
    moonGhaDec(d, e.gha, e.dec, e.hp, e.sd);
    return e;
  }
  e = fromPrecise(preciseMoon(d));
  e.hp = horizontalParallax(e.distance);
  e.sd = std::asin(moonRadiusRatio * std::sin(e.hp / degreesPerRadian)) * degreesPerRadian;
  return e;
}

BodyEphemeris planetEphemeris(double d, uint8_t code) {
  BodyEphemeris e;
  VsopBody body;
  if (!precise() || !vsopBodyOf(code, body)) {
    PlanetCalcs(d, code, e.gha, e.dec, e.hp, e.sd);
    e.gha = mod360(e.gha * degreesPerRadian);
    e.dec *= degreesPerRadian;
    e.hp *= degreesPerRadian;
    e.sd *= degreesPerRadian;
    return e;
  }
  PlanetStages stages;
  const PrecisePlace place = precisePlanet(d, body, almanacCheck ? &stages : nullptr);
  e = fromPrecise(place);
  if (coreWritesLines())
    writeCoreLine(console::labelText("Time for light to travel from " + almanac[code].name) +
                  console::timestr(place.lightTimeDays, 0));
  if (almanacCheck) showPlanetStages(d, code, stages);
  e.hp = horizontalParallax(e.distance);
  e.sd = planetSemiDiameter[code] / e.distance / arcsecondsPerDegree;
  return e;
}

BodyEphemeris starEphemeris(double d, uint8_t code, int16_t starNumber) {
  BodyEphemeris e;
  if (!precise()) {
    Stardata(d, code, starNumber, e.ariesGha, e.sha, e.gha, e.dec);
    return e;
  }
  if (code >= 11 && code <= 67) return starFromPrecise(d, preciseStar(d, ephemerisTables.navigational[code - 11]));
  if (code < 70 || code > 79 || starNumber < 1 || starNumber > static_cast<int>(ephemerisTables.catalogueCount))
    stopOnFault(" Invalid access to Stardata \a");
  return starFromPrecise(d, preciseStar(d, ephemerisTables.catalogue[starNumber - 1]));
}

int catalogueStarCount() { return precise() ? static_cast<int>(ephemerisTables.catalogueCount) : starCapacity; }

BodyEphemeris poleStarEphemeris(double d, uint8_t code) {
  BodyEphemeris e;
  if (!precise()) {
    poleStardata(d, code, e.gha, e.dec);
    return e;
  }
  if (code != northPoleStar && code != northPoleStar + 1) stopOnFault(" Invalid access to Pole Stardata \a");
  e = starFromPrecise(d, preciseStar(d, ephemerisTables.navigational[code - 11]));
  e.dec = 90 - std::fabs(e.dec); // the polar distance
  return e;
}

double ariesGhaOf(double d) { return precise() ? preciseAriesGha(d) : ghaAries(d); }

uint8_t moonPhaseOf(double d) {
  if (!precise()) return moonPhase(d);
  const BodyEphemeris moon = moonEphemeris(d), sun = sunEphemeris(d);
  auto longitudeBelow = [](double gha) { return gha < 180 ? -gha : 360 - gha; };
  double elongation = 0, course = 0;
  greatCircle(sun.dec, longitudeBelow(sun.gha), moon.dec, longitudeBelow(moon.gha), elongation, course);
  const double diff = sun.gha - moon.gha;
  const bool waxing = (sun.gha > moon.gha && diff < 180) || (sun.gha < moon.gha && diff < -180);
  return phaseIndex(elongation, waxing);
}

void sunHourAngle(double d, double& gha, double& dec) {
  if (!precise()) {
    sunHourAngleRad(d, gha, dec);
    return;
  }
  const BodyEphemeris e = sunEphemeris(d);
  gha = radians(e.gha);
  dec = radians(e.dec);
}

void orbitingBodyHourAngle(double d, int code, double& gha, double& dec) {
  double hp = 0, sd = 0;
  if (code == 1) {
    sunHourAngle(d, gha, dec);
    return;
  }
  if (!precise()) {
    if (code == 2) {
      moonGhaDec(d, gha, dec, hp, sd);
      gha = radians(gha);
      dec = radians(dec);
    } else {
      PlanetCalcs(d, static_cast<uint8_t>(code), gha, dec, hp, sd);
    }
    return;
  }
  const BodyEphemeris e = code == 2 ? moonEphemeris(d) : planetEphemeris(d, static_cast<uint8_t>(code));
  gha = radians(e.gha);
  dec = radians(e.dec);
}

void skyNavigationalStarPass() {
  if (!precise()) {
    skyAlmanacStars();
    return;
  }
  for (int code = 11; code <= northPoleStar + 1; ++code) {
    const PrecisePlace p = preciseStar(chartInstant, ephemerisTables.navigational[code - 11]);
    BodyPosition& b = bodyPositions[code];
    b.gha = radians(p.gha);
    b.dec = radians(p.dec);
    b.noPosition = 0;
  }
}

void skyCatalogueStarPass() {
  if (!precise()) {
    skyCatalogueStars();
    return;
  }
  const int last = constants.starCount + 10 < starCapacity ? constants.starCount + 10 : starCapacity;
  for (int n = 11; n <= last && n <= static_cast<int>(ephemerisTables.catalogueCount); ++n) {
    const PrecisePlace p = preciseStar(chartInstant, ephemerisTables.catalogue[n - 1]);
    starPositions[n - 1].gha = radians(p.gha);
    starPositions[n - 1].dec = radians(p.dec);
  }
}

} // namespace astro
