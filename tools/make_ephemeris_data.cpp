// Writes EPHEM.BIN, the precise ephemeris's tables, from the text tables of data/src:
// VSOP87B and ELP/MPP02 truncated where the total truncation error stays under 0.01',
// Delta T joined to its prediction, and the J2000 astrometry of the stars; then measures
// both ephemeris modes against the Swiss Ephemeris (DE431 files of swe-basic-data) at
// 1,000 random instants from 1950 to 2050 and writes that part of ACCURACY.md.
//
//   make_ephemeris_data SOURCE_DIR OUTPUT_DIR
// The classic mode is measured with the committed data files beside SOURCE_DIR.
#include <swephexp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/ephemeris.hpp"
#include "astro/ephemeris_tables.hpp"
#include "astro/precise_places.hpp"
#include "data_writer.hpp"
#include "shell/data_loading.hpp"
#include "sky_facts.hpp"

namespace {

// Radians in one second of arc: pi over 180 × 3600.
constexpr double arcsecond = 3.14159265358979323846 / 648000;
// Both limits are counted from astro::julianDate2000, which is the origin of the day count d
// passed to the ephemeris functions below.
constexpr double firstDay = 2433282.5 - astro::julianDate2000; // 1950 January 1
constexpr double lastDay = 2469807.5 - astro::julianDate2000;  // 2051 January 1
const char* const vsopNames[astro::vsopBodyCount] = {"mercury", "venus", "earth", "mars",
                                                     "jupiter", "saturn", "uranus", "neptune"};
// The closest a body comes to the Earth (AU), and how much a heliocentric angle grows seen
// from the Earth at that distance: they share out the 0.01' among the coordinates.
const double closestApproach[astro::vsopBodyCount] = {0.55, 0.26, 0.26, 0.37, 3.9, 8.0, 17.2, 28.8};
// For L and B the budget is divided by the magnification; for R it is multiplied by
// closestApproach (see readVsop).
const double magnification[astro::vsopBodyCount] = {1.0, 2.8, 3.8, 3.7, 1.3, 1.1, 1.1, 1.05};
constexpr double angleBudget = 0.1 * arcsecond; // per coordinate, heliocentric, before magnification
constexpr double moonLongitudeBudget = 0.35;    // arcseconds
constexpr double moonLatitudeBudget = 0.25;     // arcseconds: with the longitude's, 0.01' at the most
constexpr double moonDistanceBudget = 2.0;      // km: 0.03" of horizontal parallax
// The number of evenly spaced instants at which a truncation is tested.
constexpr int truncationSamples = 400;
constexpr int accuracyInstants = 1000;

// Every malformed input ends the run here, before main writes EPHEM.BIN.
[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_ephemeris_data: %s\n", message.c_str());
  std::exit(1);
}

std::vector<std::string> dataLines(const std::string& path) {
  return datawriter::sourceLinesOrExit("make_ephemeris_data: ", path);
}

// power is the exponent of t that multiplies the periodic part; VSOP terms use the first three
// coefficients and ELP terms use all six.
struct SourceTerm {
  int power = 0;
  double coeff[6] = {}; // VSOP: A B C; ELP: A p0..p4
};

// Truncation: a term's contribution at the sample instants; terms are dropped smallest
// bound first while the largest sum of the dropped ones at any instant stays in budget.
template <class Contribution>
std::vector<bool> keptTerms(const std::vector<SourceTerm>& terms, double tMax, double budget, Contribution contribution) {
  const std::size_t n = terms.size();
  std::vector<std::size_t> order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = k;
  // |A| × tMax^power bounds a term's size over the interval, because the cosine or sine never
  // exceeds 1.
  auto bound = [&](std::size_t k) { return std::fabs(terms[k].coeff[0]) * std::pow(tMax, terms[k].power); };
  // The stable sort keeps source order among terms with equal bounds.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bound(a) < bound(b); });
  // dropped holds the signed sum of the terms already dropped at each sample, so contributions of
  // opposite sign can cancel.
  std::vector<double> dropped(truncationSamples, 0.0);
  std::vector<bool> kept(n, true);
  for (std::size_t k : order) {
    std::vector<double> trial = dropped;
    bool fits = true;
    for (int s = 0; s < truncationSamples && fits; ++s) {
      // Midpoints of 400 equal slices of [-tMax, tMax]; s = 0 gives t = -tMax × 399/400.
      const double t = -tMax + 2 * tMax * (s + 0.5) / truncationSamples;
      trial[s] += contribution(terms[k], t);
      fits = std::fabs(trial[s]) <= budget;
    }
    // The first term that does not fit stops the loop, so it and every term with a larger bound
    // are kept, even those that would still fit.
    if (!fits) break;
    dropped.swap(trial);
    kept[k] = false;
  }
  return kept;
}

double vsopContribution(const SourceTerm& term, double t) {
  // A cos(B + C t) t^power, with t in millennia of 365250 days as set by readVsop.
  return term.coeff[0] * std::cos(term.coeff[1] + term.coeff[2] * t) * std::pow(t, term.power);
}

double elpContribution(const SourceTerm& term, double t) {
  const double* p = term.coeff + 1;
  // A sin(phase) t^power, where the phase polynomial up to t^4 is evaluated by Horner's rule and t
  // is in centuries of 36525 days.
  return term.coeff[0] * std::sin(p[0] + t * (p[1] + t * (p[2] + t * (p[3] + t * p[4])))) * std::pow(t, term.power);
}

struct TruncationRow {
  std::string name;
  std::size_t source = 0, kept = 0;
};

void readVsop(const std::string& path, astro::EphemerisTables& tables, std::vector<TruncationRow>& rows) {
  std::map<std::string, int> bodyIndex;
  for (int b = 0; b < astro::vsopBodyCount; ++b) bodyIndex[vsopNames[b]] = b;
  std::vector<SourceTerm> source[astro::vsopBodyCount][3];
  for (const std::string& line : dataLines(path)) {
    std::istringstream in(line);
    std::string body, coordinate;
    SourceTerm term;
    in >> body >> coordinate >> term.power >> term.coeff[0] >> term.coeff[1] >> term.coeff[2];
    // The coordinate's position in "LBR" gives the index: 0 for L, 1 for B, 2 for R.
    const std::size_t c = std::string("LBR").find(coordinate);
    if (!in || !bodyIndex.count(body) || c == std::string::npos || term.power < 0 ||
        term.power >= astro::vsopPowerCount)
      fail("bad VSOP87 line: " + line);
    source[bodyIndex[body]][c].push_back(term);
  }
  // next indexes one term array shared by all bodies, coordinates and powers.
  uint32_t next = 0;
  // The expression reduces to lastDay in millennia.
  const double tMax = (lastDay - astro::julianDate2000 + astro::julianDate2000) / 365250.0;
  for (int b = 0; b < astro::vsopBodyCount; ++b)
    for (int c = 0; c < 3; ++c) {
      // An error of ΔR AU seen from closestApproach AU subtends ΔR/closestApproach radians; for
      // example, Jupiter's R may be off by 0.1" × 3.9, and Venus's L gets 0.1"/2.8, about 0.036".
      const double budget = c == 2 ? angleBudget * closestApproach[b] : angleBudget / magnification[b];
      // The larger of the two distances from the origin makes the symmetric sample interval cover
      // both ends of the period.
      const std::vector<bool> kept = keptTerms(source[b][c], std::max(tMax, -firstDay / 365250.0), budget, vsopContribution);
      TruncationRow row{std::string(vsopNames[b]) + " " + "LBR"[c], source[b][c].size(), 0};
      for (int power = 0; power < astro::vsopPowerCount; ++power) {
        astro::TermRun& run = tables.vsop[b][c][power];
        // Each run is a contiguous slice [first, first + count) of vsopTerms; runs are ordered by
        // body, then coordinate, then power, and a power with no kept terms gets count 0.
        run.first = next;
        for (std::size_t k = 0; k < source[b][c].size(); ++k) {
          const SourceTerm& s = source[b][c][k];
          if (s.power != power || !kept[k]) continue;
          // The capacity is checked before each write into the fixed table.
          if (next >= astro::vsopTermCapacity) fail("more VSOP87 terms kept than EPHEM.BIN holds");
          tables.vsopTerms[next++] = astro::VsopTerm{s.coeff[0], s.coeff[1], s.coeff[2]};
        }
        run.count = next - run.first;
        row.kept += run.count;
      }
      rows.push_back(row);
    }
  tables.vsopTermCount = next;
}

void readElp(const std::string& path, astro::EphemerisTables& tables, std::vector<TruncationRow>& rows) {
  std::vector<SourceTerm> source[3];
  bool meanLongitude = false;
  for (const std::string& line : dataLines(path)) {
    std::istringstream in(line);
    std::string coordinate;
    in >> coordinate;
    if (coordinate == "W1") {
      // The W1 line fills every entry of elpMeanLongitude; the flag is true only if all of them
      // parsed, and a later W1 line overwrites an earlier one.
      for (double& w : tables.elpMeanLongitude) in >> w;
      meanLongitude = static_cast<bool>(in);
      continue;
    }
    SourceTerm term;
    in >> term.power;
    for (double& v : term.coeff) in >> v;
    const std::size_t c = std::string("LBR").find(coordinate);
    if (!in || c == std::string::npos || term.power < 0 || term.power >= astro::elpPowerCount)
      fail("bad ELP line: " + line);
    source[c].push_back(term);
  }
  if (!meanLongitude) fail("no mean longitude W1 in " + path);
  uint32_t next = 0;
  // Centuries, the unit used by elpContribution.
  const double tMax = std::max(lastDay, -firstDay) / 36525.0;
  for (int c = 0; c < 3; ++c) {
    // These budgets are compared directly with the series contributions, so they share the series'
    // units; the constants are labelled arcseconds and km.
    const double budget = c == 0 ? moonLongitudeBudget : c == 1 ? moonLatitudeBudget : moonDistanceBudget;
    const std::vector<bool> kept = keptTerms(source[c], tMax, budget, elpContribution);
    TruncationRow row{std::string("Moon ") + "LBR"[c], source[c].size(), 0};
    for (int power = 0; power < astro::elpPowerCount; ++power) {
      astro::TermRun& run = tables.elp[c][power];
      // The runs are laid out the same way as the VSOP runs in readVsop: a contiguous slice per
      // coordinate and power.
      run.first = next;
      for (std::size_t k = 0; k < source[c].size(); ++k) {
        const SourceTerm& s = source[c][k];
        if (s.power != power || !kept[k]) continue;
        if (next >= astro::elpTermCapacity) fail("more ELP terms kept than EPHEM.BIN holds");
        astro::ElpTerm& t = tables.elpTerms[next++];
        t.a = s.coeff[0];
        for (int p = 0; p < 5; ++p) t.phase[p] = s.coeff[p + 1];
      }
      run.count = next - run.first;
      row.kept += run.count;
    }
    rows.push_back(row);
  }
  tables.elpTermCount = next;
}

// Observed values as published; the prediction shifted to continue from the last observed
// month (it was made from an older series), and after it its own rate of the last 4 years.
std::string readDeltaT(const std::string& path, astro::EphemerisTables& tables) {
  std::vector<astro::DeltaTPoint> observed, predicted;
  for (const std::string& line : dataLines(path)) {
    std::istringstream in(line);
    astro::DeltaTPoint p;
    std::string kind;
    in >> p.julianDateUt >> p.seconds >> kind;
    if (!in) fail("bad Delta T line: " + line);
    (kind == "predicted" ? predicted : observed).push_back(p);
  }
  if (observed.empty() || predicted.size() < 2) fail("Delta T table too short");
  const astro::DeltaTPoint last = observed.back();
  // The prediction at the last observation, extrapolated back linearly when it starts later.
  const astro::DeltaTPoint &p0 = predicted[0], &p1 = predicted[1];
  // The line through the first two predicted points, evaluated at the last observation; for
  // example, p0 = (JD 100, 70 s), p1 = (JD 200, 71 s) and last = (JD 50, 69 s) give atLast = 69.5
  // and offset = -0.5.
  const double atLast = p0.seconds + (last.julianDateUt - p0.julianDateUt) * (p1.seconds - p0.seconds) /
                                         (p1.julianDateUt - p0.julianDateUt);
  const double offset = last.seconds - atLast;
  std::vector<astro::DeltaTPoint> all = observed;
  for (astro::DeltaTPoint p : predicted) {
    p.seconds += offset;
    all.push_back(p);
  }
  // The table has a fixed capacity in EphemerisTables.
  if (all.size() > astro::deltaTCapacity) fail("Delta T table too long");
  tables.deltaTCount = static_cast<uint32_t>(all.size());
  std::copy(all.begin(), all.end(), tables.deltaT);
  const astro::DeltaTPoint end = all.back();
  astro::DeltaTPoint before = end;
  // before ends as the last point at least four years of 365.25 days before the end.
  for (const astro::DeltaTPoint& p : all)
    if (p.julianDateUt <= end.julianDateUt - 4 * 365.25) before = p;
  // The rate is in seconds per day; the note below multiplies it by 365.25.
  tables.deltaTRate = (end.seconds - before.seconds) / (end.julianDateUt - before.julianDateUt);
  char text[400];
  // snprintf cuts the note to the 400-byte buffer.
  std::snprintf(text, sizeof text,
                "Delta T: observed values to JD %.1f (%.2f s); the published prediction shifted by %+.2f s to "
                "join them, to JD %.1f (%.2f s); after that %.3f s a year.\n",
                last.julianDateUt, last.seconds, offset, end.julianDateUt, end.seconds, tables.deltaTRate * 365.25);
  return text;
}

astro::StarAstrometry astrometryOf(std::istringstream& in) {
  double ra, dec, mag, pmra, pmdec, parallax, rv;
  int hip;
  in >> hip >> ra >> dec >> mag >> pmra >> pmdec >> parallax >> rv;
  astro::StarAstrometry s;
  // Degrees to radians by way of 3600 seconds of arc.
  s.ra = ra * 3600 * arcsecond;
  s.dec = dec * 3600 * arcsecond;
  // The sources give the proper motion in right ascension times cos(dec), in mas a year.
  s.pmRa = pmra / 1000 * arcsecond / std::cos(s.dec);
  s.pmDec = pmdec / 1000 * arcsecond;
  // Milliarcseconds to arcseconds.
  s.parallax = parallax / 1000;
  s.radialVelocity = rv;
  return s;
}

void readStars(const std::string& src, astro::EphemerisTables& tables, std::vector<std::string>& navNames) {
  // Codes with no line in navstars.txt keep an empty name.
  navNames.assign(astro::navigationalAstrometryCount, "");
  for (const std::string& line : dataLines(src + "navstars.txt")) {
    std::istringstream in(line);
    int number;
    in >> number;
    // Numbers up to 57 are shifted to codes 11 to 67, while larger numbers stand as codes, so 1
    // lands at index 0 and 68 at index 57.
    const int code = number <= 57 ? number + 10 : number;
    if (code < 11 || code > 69) fail("bad navigational star number: " + line);
    tables.navigational[code - 11] = astrometryOf(in);
    std::string greek, constellation, name;
    in >> greek >> constellation;
    std::getline(in, name);
    // The name is the rest of the line with its leading spaces removed.
    name = name.substr(name.find_first_not_of(' '));
    // The Swiss Ephemeris's star file knows the stars by these names, but gives "Menkar" to
    // Lambda Ceti and has no name for Sigma Octantis: those two by their designations.
    if (name == "Sigma Octantis") name = ",siOct";
    if (name == "Menkar") name = ",alCet";
    navNames[code - 11] = name;
  }
  {
    const skyfacts::StarPlace& p = skyfacts::rigilKentaurusPair;
    std::ostringstream line;
    // Seventeen significant digits carry each double through the text unchanged; zeros fill the
    // number and magnitude fields that astrometryOf ignores.
    line.precision(17);
    line << 0 << ' ' << p.ra << ' ' << p.dec << ' ' << 0 << ' ' << p.pmRaCosDec << ' ' << p.pmDec << ' ' << p.parallax
         << ' ' << p.radialVelocity;
    std::istringstream in(line.str());
    // This overwrites whatever navstars.txt gave for the same code.
    tables.navigational[p.code - 11] = astrometryOf(in);
  }
  // The catalogue in STAR.BIN's order: ten bodies, the stars, then the deep-sky objects.
  uint32_t n = 10;
  for (const std::string& line : dataLines(src + "stars.txt")) {
    std::istringstream in(line);
    if (n >= astro::catalogueAstrometryCapacity) fail("too many catalogue stars");
    tables.catalogue[n++] = astrometryOf(in);
  }
  for (const std::string& line : dataLines(src + "deepsky.txt")) {
    std::istringstream in(line);
    std::string id;
    double ra, dec;
    in >> id >> ra >> dec;
    if (n >= astro::catalogueAstrometryCapacity) fail("too many catalogue objects");
    astro::StarAstrometry s;
    s.ra = ra * 3600 * arcsecond;
    s.dec = dec * 3600 * arcsecond;
    // A deep-sky object gets only ra and dec; its other fields keep StarAstrometry's defaults.
    tables.catalogue[n++] = s;
  }
  // The count includes the ten slots that are not filled.
  tables.catalogueCount = n;
}

// ---------------------------------------------------------------- measuring

struct Reference {
  // Degrees, and AU for the distance; a gha of -1 means swissStar could not find the star.
  double gha = 0, dec = 0, distanceAu = 0;
};


Reference swissBody(double jdUt, int body) {
  char error[AS_MAXCH];
  double xx[6];
  // With SEFLG_EQUATORIAL, xx holds right ascension, declination and distance.
  if (swe_calc_ut(jdUt, body, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error) < 0) fail(error);
  // GHA = sidereal time in hours × 15 - RA, with 720 added to keep the value positive before fmod;
  // for example, 1 h and RA 350 give 385, which becomes 25.
  return Reference{std::fmod(swe_sidtime(jdUt) * 15 - xx[0] + 720, 360), xx[1], xx[2]};
}

Reference swissStar(double jdUt, const std::string& name) {
  char error[AS_MAXCH], star[AS_MAXCH];
  double xx[6];
  // swe_fixstar2_ut takes a writable buffer for the name and can write the star's full name back
  // into it.
  std::snprintf(star, sizeof star, "%s", name.c_str());
  if (swe_fixstar2_ut(star, jdUt, SEFLG_SWIEPH | SEFLG_EQUATORIAL, xx, error) < 0) return Reference{-1, 0, 0};
  return Reference{std::fmod(swe_sidtime(jdUt) * 15 - xx[0] + 720, 360), xx[1], 0};
}

struct ErrorSum {
  double max = 0, sumSquares = 0;
  long count = 0;
  // max tracks absolute values, while the sum of squares gives the RMS of the signed errors; rms()
  // returns 0 when there are no samples.
  void add(double e) {
    max = std::max(max, std::fabs(e));
    sumSquares += e * e;
    ++count;
  }
  double rms() const { return count ? std::sqrt(sumSquares / count) : 0; }
};

// Arcminutes on the sky between two places in degrees.
double skyError(double gha1, double dec1, double gha2, double dec2) {
  const double r = 3.14159265358979323846 / 180;
  // The spherical law of cosines for the angle between the two places.
  const double c = std::sin(dec1 * r) * std::sin(dec2 * r) + std::cos(dec1 * r) * std::cos(dec2 * r) * std::cos((gha1 - gha2) * r);
  // min keeps rounding above 1 from making acos return NaN; the result is in arcminutes, so one
  // degree of GHA at the equator gives 60.
  return std::acos(std::min(1.0, c)) / r * 60;
}

struct BodyRow {
  std::string name;
  ErrorSum precise, classic;
};

// Deterministic instants: SplitMix64, the same on every machine.
double uniform(uint64_t& state) {
  // Each call advances the state by a fixed step and mixes it, so the same seed always gives the
  // same sequence.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits scaled into [0, 1).
  return static_cast<double>(z >> 11) / 9007199254740992.0;
}

std::string measure(const std::vector<std::string>& navNames, const std::string& navDesignations) {
  (void)navDesignations;
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
  struct Body {
    std::string name;
    int swissBody;
    uint8_t code;
  };
  const std::vector<Body> solar = {{"Sun", SE_SUN, 1},      {"Moon", SE_MOON, 2},       {"Mercury", SE_MERCURY, 3},
                                   {"Venus", SE_VENUS, 4},  {"Mars", SE_MARS, 5},       {"Jupiter", SE_JUPITER, 6},
                                   {"Saturn", SE_SATURN, 7}, {"Uranus", SE_URANUS, 8},  {"Neptune", SE_NEPTUNE, 9}};
  std::vector<BodyRow> rows(solar.size());
  for (std::size_t k = 0; k < solar.size(); ++k) rows[k].name = solar[k].name;
  BodyRow stars{"57 navigational stars and 2 pole stars", {}, {}};
  ErrorSum moonHp, moonSd, classicMoonHp, classicMoonSd;
  uint64_t state = 20260101;
  for (int i = 0; i < accuracyInstants; ++i) {
    // d is spread uniformly over [firstDay, lastDay).
    const double d = firstDay + (lastDay - firstDay) * uniform(state);
    const double jdUt = astro::julianDate2000 + d;
    // The reference is given this tool's own Delta T, converted from seconds to days, so the
    // errors measure positions rather than a Delta T difference.
    swe_set_delta_t_userdef(astro::deltaTSeconds(jdUt) / 86400);
    for (std::size_t k = 0; k < solar.size(); ++k) {
      const Reference ref = swissBody(jdUt, solar[k].swissBody);
      for (astro::EphemerisMode mode : {astro::EphemerisMode::precise, astro::EphemerisMode::classic}) {
        // The mode is global state and stays switched until the next call, which is why it is
        // reset after the loop.
        astro::setEphemerisMode(mode);
        // Code 1 is the Sun, 2 the Moon and 3 to 9 the planets, as listed in solar.
        const astro::BodyEphemeris e = solar[k].code == 1   ? astro::sunEphemeris(d)
                                       : solar[k].code == 2 ? astro::moonEphemeris(d)
                                                            : astro::planetEphemeris(d, solar[k].code);
        const double err = skyError(e.gha, e.dec, ref.gha, ref.dec);
        (mode == astro::EphemerisMode::precise ? rows[k].precise : rows[k].classic).add(err);
        if (solar[k].code == 2) {
          // The reference HP follows from the reference distance, and SD follows from HP; e.hp and
          // e.sd are in degrees and the reference values in radians, hence the two conversion
          // factors.
          const double hp = std::asin(astro::earthEquatorialRadiusKm / (ref.distanceAu * astro::auKm));
          const double sd = std::asin(astro::moonRadiusRatio * std::sin(hp));
          const double degToMin = 60, radToMin = 180 / 3.14159265358979323846 * 60;
          (mode == astro::EphemerisMode::precise ? moonHp : classicMoonHp).add(e.hp * degToMin - hp * radToMin);
          (mode == astro::EphemerisMode::precise ? moonSd : classicMoonSd).add(e.sd * degToMin - sd * radToMin);
        }
      }
    }
    for (int code = 11; code <= 69; ++code) {
      const Reference ref = swissStar(jdUt, navNames[code - 11]);
      // One unknown star name ends the whole run.
      if (ref.gha < 0) fail("the Swiss Ephemeris does not know the star " + navNames[code - 11]);
      for (astro::EphemerisMode mode : {astro::EphemerisMode::precise, astro::EphemerisMode::classic}) {
        astro::setEphemerisMode(mode);
        double gha, dec;
        if (code >= 68) {
          const astro::BodyEphemeris e = astro::poleStarEphemeris(d, static_cast<uint8_t>(code));
          gha = e.gha;
          // For code 68, poleStarEphemeris's dec is compared as 90 - dec; for code 69, as dec -
          // 90.
          dec = code == 68 ? 90 - e.dec : e.dec - 90;
        } else {
          const astro::BodyEphemeris e = astro::starEphemeris(d, static_cast<uint8_t>(code), 0);
          gha = e.gha;
          dec = e.dec;
        }
        (mode == astro::EphemerisMode::precise ? stars.precise : stars.classic).add(skyError(gha, dec, ref.gha, ref.dec));
      }
    }
  }
  // Leaves the precise mode set for later callers.
  astro::setEphemerisMode(astro::EphemerisMode::precise);
  rows.push_back(stars);
  std::string text =
      "| Body | Precise max ' | Precise RMS ' | Classic max ' | Classic RMS ' |\n|---|---|---|---|---|\n";
  char line[300];
  for (const BodyRow& r : rows) {
    std::snprintf(line, sizeof line, "| %s | %.3f | %.3f | %.2f | %.2f |\n", r.name.c_str(), r.precise.max,
                  r.precise.rms(), r.classic.max, r.classic.rms());
    text += line;
  }
  // The HP and SD errors are signed differences, and their max is of the absolute values.
  std::snprintf(line, sizeof line, "| Moon HP | %.3f | %.3f | %.2f | %.2f |\n| Moon SD | %.3f | %.3f | %.2f | %.2f |\n",
                moonHp.max, moonHp.rms(), classicMoonHp.max, classicMoonHp.rms(), moonSd.max, moonSd.rms(),
                classicMoonSd.max, classicMoonSd.rms());
  text += line;
  return text;
}

std::string readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // If the file is missing, nothing is inserted and the result is empty.
  s << in.rdbuf();
  return s.str();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string src = std::string(argv[1]) + "/";
  const std::string out = std::string(argv[2]) + "/";
  static astro::EphemerisTables tables;
  std::vector<TruncationRow> truncation;
  // All sources are read into tables before anything is written.
  readVsop(src + "vsop87b.txt", tables, truncation);
  readElp(src + "elpmpp02.txt", tables, truncation);
  const std::string deltaTNote = readDeltaT(src + "deltat.txt", tables);
  std::vector<std::string> navNames;
  readStars(src, tables, navNames);
  const std::vector<uint8_t> bytes = astro::encodeEphemerisTables(tables);
  if (!datawriter::writeBytes(out + "EPHEM.BIN", bytes.data(), bytes.size())) fail("cannot write " + out + "EPHEM.BIN");
  // Decoding the bytes just written into astro::ephemerisTables, the tables the ephemeris
  // functions read, means the measurement uses exactly the file's contents and a decoding problem
  // stops the run.
  const std::string problem = astro::decodeEphemerisTables(bytes.data(), bytes.size(), astro::ephemerisTables);
  if (!problem.empty()) fail("EPHEM.BIN " + problem);
  astro::markEphemerisTablesLoaded(true);
  // The classic mode needs the committed data files in the parent of SOURCE_DIR.
  if (!datawriter::loadSkyData(src + "../")) fail("cannot read the committed sky data beside " + src);

  std::string section = std::string(datawriter::precisePartMarker) + "\n\n";
  section += "Written by tools/make_ephemeris_data. Both modes against the Swiss Ephemeris 2.10 with its DE431 "
             "files (Debian swe-basic-data; apparent places of date, GHA from its apparent sidereal time), "
             "which shares no code with either mode. The same Delta T is given to both. ";
  section += std::to_string(accuracyInstants) +
             " random instants from 1950 January 1 to 2051 January 1 (fixed seed). Errors in minutes of arc on "
             "the sky; HP and SD errors in minutes of arc.\n\n";
  section += measure(navNames, "");
  section += "\nPluto, Ceres and Vesta keep their element sets in both modes.\n\n";
  section += deltaTNote + "\n### Truncation\n\nTerms are dropped smallest first while their sum stays within "
             "budget at 400 instants over 1950-2050 (0.1\" per heliocentric coordinate shared by the "
             "magnification at closest approach for the planets and the Earth; 0.35\" in longitude, 0.25\" in "
             "latitude and 2 km in distance for the Moon): in all under 0.01' on the sky.\n\n"
             "| Series | Terms in the source | Terms kept |\n|---|---|---|\n";
  for (const TruncationRow& r : truncation)
    section += "| " + r.name + " | " + std::to_string(r.source) + " | " + std::to_string(r.kept) + " |\n";
  std::string accuracy = readFileText(out + "ACCURACY.md");
  const std::size_t at = accuracy.find(datawriter::precisePartMarker);
  // Everything from the marker on is replaced and the text before it is kept; without a marker,
  // the new section is simply appended.
  if (at != std::string::npos) accuracy.erase(at);
  if (!accuracy.empty() && accuracy.back() != '\n') accuracy += '\n';
  accuracy += section;
  if (!datawriter::writeText(out + "ACCURACY.md", accuracy)) fail("cannot write ACCURACY.md");
  // The section is also echoed to standard output.
  std::printf("%s", section.c_str());
  return 0;
}
