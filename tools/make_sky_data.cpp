// Builds the program's sky data files from the text tables under data/src, fitting the
// series and elements on the program's own formulas against ERFA's apparent places.
//   make_sky_data SOURCE_DIR OUTPUT_DIR
// Writes GASH.BIN, ALMANAC.BIN, STAR.BIN, PLANET.BIN, CONSTEL.BIN, STARLINE.BIN,
// METEOR.BIN, NOTEPAD.BIN, NOTE.BIN and ACCURACY.md into OUTPUT_DIR; prints the report.
// The geographic counts of a GASH.BIN already in OUTPUT_DIR are kept (make_geo_data
// writes them).
#include <erfa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/almanac_constants.hpp"
#include "astro/angles.hpp"
#include "astro/calendar.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/planets.hpp"
#include "astro/precession.hpp"
#include "astro/stars.hpp"
#include "astro/sun_moon.hpp"
#include "data_writer.hpp"
#include "platform/real6.hpp"
#include "sky_facts.hpp"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degreeInRadians = pi / 180;
constexpr double arcsecondInRadians = pi / 648000;
constexpr double j2000 = 2451545.0;
constexpr double masToRad = arcsecondInRadians / 1000.0;
constexpr double aberrationAuPerDay = 173.1446326846693;
const double span1950 = astro::dayNumber(astro::calDateOf(1950, 1, 1), 0);
const double span2050 = astro::dayNumber(astro::calDateOf(2050, 12, 31), 0);
constexpr double catalogueEpochJd = 2462502.5; // 2030 January 1, 0h: the window is 2020 to 2040

// ---------------------------------------------------------------- sources

struct StarSource {
  int number = 0; // navigational number, 68/69 for the pole stars, 0 in the catalogue
  int hip = 0;
  double ra = 0, dec = 0, mag = 0, pmra = 0, pmdec = 0, parallax = 0, rv = 0;
  std::string greek, constellation, name;
  bool deepSky = false;
  std::string deepSkyType;
};

std::vector<std::string> dataLines(const std::string& path) { return datawriter::sourceLinesOrExit("", path); }

StarSource parseStar(std::istringstream& in) {
  StarSource s;
  in >> s.hip >> s.ra >> s.dec >> s.mag >> s.pmra >> s.pmdec >> s.parallax >> s.rv >> s.greek >> s.constellation;
  std::getline(in, s.name);
  s.name.erase(0, s.name.find_first_not_of(' '));
  if (s.greek == "-") s.greek.clear();
  if (s.name == "-") s.name.clear();
  return s;
}

struct ConstellationSource {
  std::string abbrev, name, genitive, meaning;
  double ra = 0, dec = 0;
};

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// ---------------------------------------------------------------- reference places

// The apparent place (GHA and declination, degrees) of a star for a day number, the day
// number taken as UT and as TT alike, as the program takes it.
struct Frame {
  eraASTROM astrom;
  double era;
};

Frame frameAt(double d) {
  Frame f{};
  double eo = 0;
  eraApci13(j2000 + d, 0.0, &f.astrom, &eo);
  f.era = eraEra00(j2000 + d, 0.0);
  return f;
}

void apparent(const Frame& f, double raRad, double decRad, double pr, double pd, double px, double rv, double& gha,
              double& dec) {
  double ri = 0, di = 0;
  eraAtciq(raRad, decRad, pr, pd, px, rv, const_cast<eraASTROM*>(&f.astrom), &ri, &di);
  gha = eraAnp(f.era - ri) / degreeInRadians;
  dec = di / degreeInRadians;
}

void starApparent(const Frame& f, const StarSource& s, double& gha, double& dec) {
  const double decRad = s.dec * degreeInRadians;
  const double pr = s.pmra * masToRad / std::cos(decRad);
  apparent(f, s.ra * degreeInRadians, decRad, pr, s.pmdec * masToRad, s.parallax / 1000.0, s.rv, gha, dec);
}

double wrap180(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// ---------------------------------------------------------------- least squares

// Solves the normal equations of a small linear fit.
std::vector<double> solve(std::vector<std::vector<double>> m, std::vector<double> v) {
  const std::size_t n = v.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    std::swap(m[c], m[pivot]);
    std::swap(v[c], v[pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c || m[c][c] == 0) continue;
      const double k = m[r][c] / m[c][c];
      for (std::size_t j = c; j < n; ++j) m[r][j] -= k * m[c][j];
      v[r] -= k * v[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = m[i][i] == 0 ? 0 : v[i] / m[i][i];
  return x;
}

std::vector<double> linearFit(const std::vector<std::vector<double>>& basis, const std::vector<double>& target) {
  const std::size_t n = basis[0].size();
  std::vector<std::vector<double>> m(n, std::vector<double>(n, 0));
  std::vector<double> v(n, 0);
  for (std::size_t s = 0; s < target.size(); ++s)
    for (std::size_t i = 0; i < n; ++i) {
      v[i] += basis[s][i] * target[s];
      for (std::size_t j = 0; j < n; ++j) m[i][j] += basis[s][i] * basis[s][j];
    }
  return solve(m, v);
}

// What the data file holds: the value as a six-byte real.
double asStored(double v) {
  uint8_t bytes[6];
  platform::encodeReal6(v, bytes);
  return platform::decodeReal6(bytes);
}

// ---------------------------------------------------------------- accuracy report

struct Accuracy {
  std::string body;
  double maxGha = 0, rmsGha = 0, maxDec = 0, rmsDec = 0, maxSky = 0;
  double dayOfMax = 0;
  double sumGha = 0, sumDec = 0;
  int samples = 0;
  void add(double d, double dGhaMinutes, double dDecMinutes, double cosDec) {
    const double sky = std::hypot(dGhaMinutes * cosDec, dDecMinutes);
    if (std::fabs(dGhaMinutes) > maxGha) maxGha = std::fabs(dGhaMinutes);
    if (std::fabs(dDecMinutes) > maxDec) maxDec = std::fabs(dDecMinutes);
    if (sky > maxSky) {
      maxSky = sky;
      dayOfMax = d;
    }
    sumGha += dGhaMinutes * dGhaMinutes;
    sumDec += dDecMinutes * dDecMinutes;
    ++samples;
  }
  void finish() {
    rmsGha = std::sqrt(sumGha / std::max(samples, 1));
    rmsDec = std::sqrt(sumDec / std::max(samples, 1));
  }
};

std::string dateOf(double d) {
  astro::CalDate date;
  double f = 0;
  astro::dateOfDayNumber(d, date, f);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", astro::fullYear(date), date.month % 100, date.day % 100);
  return text;
}

std::string accuracyRow(const Accuracy& a) {
  char row[200];
  std::snprintf(row, sizeof row, "| %-16s | %6.2f | %5.2f | %6.2f | %5.2f | %6.2f | %s |\n", a.body.c_str(), a.maxGha,
                a.rmsGha, a.maxDec, a.rmsDec, a.maxSky, dateOf(a.dayOfMax).c_str());
  return row;
}

const char* accuracyHeader =
    "| Body | GHA max ' | GHA rms ' | Dec max ' | Dec rms ' | On the sky max ' | Date of the max |\n"
    "|---|---|---|---|---|---|---|\n";

// ---------------------------------------------------------------- navigational stars

struct AlmanacArgument {
  const char* name;
  double rate, epoch, offset;
};

struct SeriesFit {
  double gha[4], dec[4];
};

std::vector<double> sampleDays(double from, double to, double step) {
  std::vector<double> days;
  for (double d = from; d <= to; d += step) days.push_back(d);
  return days;
}

// Fits every navigational and pole star's series for one almanac argument; returns the
// worst error on the sky and fills the fits and their accuracy rows.
double fitAlmanacStars(const AlmanacArgument& arg, const std::vector<StarSource>& stars, const std::vector<double>& days,
                       const std::vector<Frame>& frames, std::vector<SeriesFit>& fits, std::vector<Accuracy>& rows) {
  astro::constants.almanacRate = arg.rate;
  astro::constants.almanacEpoch = arg.epoch;
  astro::constants.almanacOffset = arg.offset;
  fits.assign(stars.size(), SeriesFit{});
  rows.assign(stars.size(), Accuracy{});
  double worst = 0;
  for (std::size_t k = 0; k < stars.size(); ++k) {
    const StarSource& s = stars[k];
    std::vector<std::vector<double>> basis;
    std::vector<double> ghaTarget, decTarget;
    double previous = 0, turns = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
      double gha = 0, dec = 0;
      starApparent(frames[i], s, gha, dec);
      const double x = astro::almanacAngle(days[i]);
      // The series gives V with SHA = V - reference: V = GHA - GHA of Aries + reference.
      double v = astro::mod360(gha - astro::ghaAries(days[i]) + astro::almanacReference(days[i]));
      if (i > 0) {
        if (v + turns - previous > 180) turns -= 360;
        if (v + turns - previous < -180) turns += 360;
      }
      v += turns;
      previous = v;
      basis.push_back({1.0, x, std::sin(astro::radians(x)), std::cos(astro::radians(x))});
      ghaTarget.push_back(v);
      decTarget.push_back(s.number == 68 ? 90 - dec : (s.number == 69 ? 90 + dec : dec));
    }
    const std::vector<double> g = linearFit(basis, ghaTarget);
    const std::vector<double> dd = linearFit(basis, decTarget);
    for (int i = 0; i < 4; ++i) {
      fits[k].gha[i] = asStored(g[static_cast<std::size_t>(i)]);
      fits[k].dec[i] = asStored(dd[static_cast<std::size_t>(i)]);
    }
    // The program's own result from the stored coefficients.
    const int code = s.number + (s.number <= 57 ? 10 : 0);
    astro::AlmanacRecord& r = astro::almanac[code];
    for (int i = 0; i < 4; ++i) {
      r.ghaCoeff[i] = fits[k].gha[i];
      r.decCoeff[i] = fits[k].dec[i];
    }
    Accuracy& a = rows[k];
    a.body = s.name;
    for (std::size_t i = 0; i < days.size(); ++i) {
      double gha = 0, dec = 0, aries, sha, pgha, pdec;
      starApparent(frames[i], s, gha, dec);
      astro::almanacStarPosition(days[i], static_cast<uint8_t>(code), aries, sha, pgha, pdec);
      if (code == 68) pdec = 90 - pdec;
      if (code == 69) pdec = pdec - 90;
      a.add(days[i], wrap180(pgha - gha) * 60, (pdec - dec) * 60, std::cos(astro::radians(dec)));
    }
    a.finish();
    worst = std::max(worst, a.maxSky);
  }
  return worst;
}

// ---------------------------------------------------------------- catalogue stars

// The stored place that makes the program's precession and aberration best match the
// apparent places over the window of the catalogue epoch.
void fitCatalogueStar(StarSource& s, const std::vector<double>& days, const std::vector<Frame>& frames, Accuracy& a) {
  std::vector<double> ghaRef(days.size()), decRef(days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (s.deepSky) {
      apparent(frames[i], s.ra * degreeInRadians, s.dec * degreeInRadians, 0, 0, 0, 0, ghaRef[i], decRef[i]);
    } else {
      starApparent(frames[i], s, ghaRef[i], decRef[i]);
    }
  }
  double ra0 = s.ra, dec0 = s.dec;
  for (int pass = 0; pass < 4; ++pass) {
    double sumRa = 0, sumDec = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
      double dA1, dD1, dA2, dD2;
      astro::starPrecession(days[i], ra0, dec0, dA1, dD1);
      astro::starAberration(days[i], ra0, dec0, dA2, dD2);
      const double alphaNeeded = astro::ghaAries(days[i]) - ghaRef[i];
      sumRa += wrap180(alphaNeeded - dA1 - dA2 - ra0);
      sumDec += decRef[i] - dD1 - dD2 - dec0;
    }
    ra0 = astro::mod360(ra0 + sumRa / static_cast<double>(days.size()));
    dec0 += sumDec / static_cast<double>(days.size());
  }
  s.ra = asStored(ra0);
  s.dec = asStored(dec0);
  a.body = s.name.empty() ? ("HIP " + std::to_string(s.hip)) : s.name;
  for (std::size_t i = 0; i < days.size(); ++i) {
    double dA1, dD1, dA2, dD2;
    astro::starPrecession(days[i], s.ra, s.dec, dA1, dD1);
    astro::starAberration(days[i], s.ra, s.dec, dA2, dD2);
    const double gha = astro::mod360(astro::ghaAries(days[i]) + 360 - (s.ra + dA1 + dA2));
    const double dec = s.dec + dD1 + dD2;
    a.add(days[i], wrap180(gha - ghaRef[i]) * 60, (dec - decRef[i]) * 60, std::cos(astro::radians(decRef[i])));
  }
  a.finish();
}

// ---------------------------------------------------------------- planets

// Heliocentric position (equatorial, ICRS axes, AU) of a body at a Julian date.
struct HelioSource {
  int erfaPlanet = 0;           // 1..8 for eraPlan94
  const std::vector<double>* table = nullptr; // Pluto: rows of jd, x, y, z
  const skyfacts::MinorPlanet* minor = nullptr;
};

void keplerHelio(const skyfacts::MinorPlanet& m, double jd, double p[3]) {
  const double gauss = 0.01720209895;
  const double n = gauss / std::pow(m.a, 1.5);
  double M = astro::radians(m.meanAnomaly) + n * (jd - m.epochJd);
  M = std::remainder(M, 2 * pi);
  double E = M;
  for (int i = 0; i < 30; ++i) E -= (E - m.e * std::sin(E) - M) / (1 - m.e * std::cos(E));
  const double xv = m.a * (std::cos(E) - m.e), yv = m.a * std::sqrt(1 - m.e * m.e) * std::sin(E);
  const double nu = std::atan2(yv, xv), r = std::hypot(xv, yv);
  const double O = astro::radians(m.node), w = astro::radians(m.argPeri), inc = astro::radians(m.i);
  const double u = nu + w;
  const double xe = r * (std::cos(O) * std::cos(u) - std::sin(O) * std::sin(u) * std::cos(inc));
  const double ye = r * (std::sin(O) * std::cos(u) + std::cos(O) * std::sin(u) * std::cos(inc));
  const double ze = r * std::sin(u) * std::sin(inc);
  const double eps = 84381.406 * arcsecondInRadians; // the J2000 ecliptic
  p[0] = xe;
  p[1] = ye * std::cos(eps) - ze * std::sin(eps);
  p[2] = ye * std::sin(eps) + ze * std::cos(eps);
}

bool helioPosition(const HelioSource& src, double jd, double p[3]) {
  if (src.erfaPlanet > 0) {
    double pv[2][3];
    eraPlan94(jd, 0.0, src.erfaPlanet, pv);
    for (int i = 0; i < 3; ++i) p[i] = pv[0][i];
    return true;
  }
  if (src.minor != nullptr) {
    keplerHelio(*src.minor, jd, p);
    return true;
  }
  const std::vector<double>& t = *src.table; // 4 numbers a row, even steps
  const std::size_t rows = t.size() / 4;
  if (rows < 2) return false;
  const double step = t[4] - t[0];
  double k = (jd - t[0]) / step;
  if (k < 0) k = 0;
  if (k > static_cast<double>(rows - 2)) k = static_cast<double>(rows - 2);
  const std::size_t i = static_cast<std::size_t>(k);
  const double f = (jd - t[4 * i]) / step;
  for (int c = 0; c < 3; ++c) p[c] = t[4 * i + 1 + c] + (t[4 * (i + 1) + 1 + c] - t[4 * i + 1 + c]) * f;
  return true;
}

void planetApparent(const HelioSource& src, const Frame& frame, double d, double& gha, double& dec) {
  const double jd = j2000 + d;
  double pvh[2][3], pvb[2][3];
  eraEpv00(jd, 0.0, pvh, pvb);
  double tau = 0, g[3] = {0, 0, 0};
  for (int pass = 0; pass < 3; ++pass) {
    double p[3];
    helioPosition(src, jd - tau, p);
    for (int i = 0; i < 3; ++i) g[i] = p[i] - pvh[0][i];
    tau = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) / aberrationAuPerDay;
  }
  double ra = 0, de = 0;
  eraC2s(g, &ra, &de);
  apparent(frame, ra, de, 0, 0, 0, 0, gha, dec);
}

// Osculating elements from a heliocentric state (ecliptic J2000, AU and AU/day), in the
// program's form.
astro::PlanetRecord osculating(const double p[3], const double v[3], double jd, const std::string& name) {
  const double gm = 0.01720209895 * 0.01720209895;
  const double eps = 84381.406 * arcsecondInRadians;
  auto toEcliptic = [&](const double q[3], double out[3]) {
    out[0] = q[0];
    out[1] = q[1] * std::cos(eps) + q[2] * std::sin(eps);
    out[2] = -q[1] * std::sin(eps) + q[2] * std::cos(eps);
  };
  double r[3], w[3];
  toEcliptic(p, r);
  toEcliptic(v, w);
  const double rn = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double v2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  const double h[3] = {r[1] * w[2] - r[2] * w[1], r[2] * w[0] - r[0] * w[2], r[0] * w[1] - r[1] * w[0]};
  const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  const double a = 1 / (2 / rn - v2 / gm);
  const double rv = r[0] * w[0] + r[1] * w[1] + r[2] * w[2];
  double ev[3];
  for (int i = 0; i < 3; ++i) ev[i] = ((v2 - gm / rn) * r[i] - rv * w[i]) / gm;
  const double e = std::sqrt(ev[0] * ev[0] + ev[1] * ev[1] + ev[2] * ev[2]);
  const double inc = std::acos(h[2] / hn);
  double node = std::atan2(h[0], -h[1]);
  const double nvec[3] = {std::cos(node), std::sin(node), 0};
  double argp = std::acos(std::clamp((nvec[0] * ev[0] + nvec[1] * ev[1]) / e, -1.0, 1.0));
  if (ev[2] < 0) argp = 2 * pi - argp;
  double nu = std::acos(std::clamp((ev[0] * r[0] + ev[1] * r[1] + ev[2] * r[2]) / (e * rn), -1.0, 1.0));
  if (rv < 0) nu = 2 * pi - nu;
  const double E = 2 * std::atan(std::sqrt((1 - e) / (1 + e)) * std::tan(nu / 2));
  const double M = E - e * std::sin(E);
  astro::PlanetRecord rec;
  rec.name = name;
  rec.epoch = jd;
  rec.inclination = inc;
  rec.node = eraAnp(node);
  rec.perihelion = eraAnp(node + argp);
  rec.meanDistance = a;
  rec.dailyMotion = std::sqrt(gm / (a * a * a));
  rec.eccentricity = e;
  rec.meanLongitude = eraAnp(rec.perihelion + M);
  return rec;
}

struct PlanetSamples {
  std::vector<double> days, gha, dec;
};

// The program's error (radians on the sky) at every sample for the body's two element
// sets put in the catalogue.
void planetResiduals(uint8_t code, const PlanetSamples& s, std::vector<double>& out) {
  out.resize(2 * s.days.size());
  for (std::size_t i = 0; i < s.days.size(); ++i) {
    double gha, dec, hp, sd;
    astro::PlanetCalcs(s.days[i], code, gha, dec, hp, sd);
    const double dGha = std::remainder(gha - astro::radians(s.gha[i]), 2 * pi);
    out[2 * i] = dGha * std::cos(astro::radians(s.dec[i]));
    out[2 * i + 1] = dec - astro::radians(s.dec[i]);
  }
}

// The free parameters: inclination, node, perihelion, mean distance, eccentricity at
// both epochs, and the two mean longitudes; the daily motion follows from them.
std::vector<double> packElements(const astro::PlanetRecord& a, const astro::PlanetRecord& b) {
  return {a.inclination, b.inclination, a.node, b.node, a.perihelion, b.perihelion, a.meanDistance, b.meanDistance,
          a.eccentricity, b.eccentricity, a.meanLongitude, b.meanLongitude};
}

void unpackElements(const std::vector<double>& p, astro::PlanetRecord& a, astro::PlanetRecord& b, bool stored) {
  auto val = [&](std::size_t i) { return stored ? asStored(p[i]) : p[i]; };
  a.inclination = val(0);
  b.inclination = val(1);
  a.node = val(2);
  b.node = val(3);
  a.perihelion = val(4);
  b.perihelion = val(5);
  a.meanDistance = val(6);
  b.meanDistance = val(7);
  a.eccentricity = val(8);
  b.eccentricity = val(9);
  // The mean longitudes: A's as it is, B's within one turn, with A's daily motion
  // carrying A's mean longitude to B's epoch within the program's tolerance.
  const double lA = p[10], lB = p[11];
  const double days = b.epoch - a.epoch;
  a.meanLongitude = stored ? asStored(eraAnp(lA)) : eraAnp(lA);
  const double lBUnwound = lB - (lA - a.meanLongitude);
  b.meanLongitude = stored ? asStored(eraAnp(lBUnwound)) : eraAnp(lBUnwound);
  const double travelled = lBUnwound - a.meanLongitude;
  const double motion = travelled / days;
  a.dailyMotion = stored ? asStored(motion) : motion;
  b.dailyMotion = a.dailyMotion;
}

double rmsOf(const std::vector<double>& r) {
  double s = 0;
  for (double x : r) s += x * x;
  return std::sqrt(s / static_cast<double>(r.size()));
}

// Levenberg-Marquardt on the program's PlanetCalcs.
void fitPlanet(uint8_t code, astro::PlanetRecord& a, astro::PlanetRecord& b, const PlanetSamples& samples) {
  std::vector<double> p = packElements(a, b);
  // B's mean longitude is carried unwound (whole turns since A) so the fit is smooth.
  p[11] = p[10] + a.dailyMotion * (b.epoch - a.epoch);
  {
    double turns = std::round((p[11] - (b.meanLongitude + (p[10] - eraAnp(p[10])))) / (2 * pi));
    p[11] = b.meanLongitude + (p[10] - eraAnp(p[10])) + turns * 2 * pi;
  }
  auto apply = [&](const std::vector<double>& q) {
    unpackElements(q, a, b, false);
    astro::planets[0] = a;
    astro::planets[1] = b;
  };
  std::vector<double> r, rTrial;
  apply(p);
  planetResiduals(code, samples, r);
  double cost = rmsOf(r);
  double lambda = 1e-3;
  const std::size_t n = p.size();
  for (int iteration = 0; iteration < 60; ++iteration) {
    std::vector<std::vector<double>> jac(n);
    for (std::size_t k = 0; k < n; ++k) {
      std::vector<double> q = p;
      const double h = (k == 6 || k == 7) ? 1e-7 * std::max(1.0, std::fabs(p[k])) : 1e-7;
      q[k] += h;
      apply(q);
      std::vector<double> rk;
      planetResiduals(code, samples, rk);
      jac[k].resize(rk.size());
      for (std::size_t i = 0; i < rk.size(); ++i) jac[k][i] = (rk[i] - r[i]) / h;
    }
    std::vector<std::vector<double>> m(n, std::vector<double>(n, 0));
    std::vector<double> g(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i; j < n; ++j) {
        double s = 0;
        for (std::size_t t = 0; t < r.size(); ++t) s += jac[i][t] * jac[j][t];
        m[i][j] = m[j][i] = s;
      }
      double s = 0;
      for (std::size_t t = 0; t < r.size(); ++t) s += jac[i][t] * r[t];
      g[i] = -s;
    }
    bool improved = false;
    for (int attempt = 0; attempt < 8 && !improved; ++attempt) {
      std::vector<std::vector<double>> md = m;
      for (std::size_t i = 0; i < n; ++i) md[i][i] *= 1 + lambda;
      const std::vector<double> step = solve(md, g);
      std::vector<double> q = p;
      for (std::size_t i = 0; i < n; ++i) q[i] += step[i];
      if (q[8] < 0 || q[9] < 0 || q[8] > 0.9 || q[9] > 0.9) {
        lambda *= 10;
        continue;
      }
      apply(q);
      planetResiduals(code, samples, rTrial);
      const double trial = rmsOf(rTrial);
      if (trial < cost) {
        p = q;
        r = rTrial;
        improved = trial > cost * (1 - 1e-6) ? false : true;
        cost = trial;
        lambda = std::max(lambda / 10, 1e-9);
        if (!improved) break;
      } else {
        lambda *= 10;
      }
    }
    if (!improved) break;
  }
  unpackElements(p, a, b, true);
  astro::planets[0] = a;
  astro::planets[1] = b;
}

// ---------------------------------------------------------------- writing

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!datawriter::writeBytes(path, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string src = std::string(argv[1]) + "/";
  const std::string out = std::string(argv[2]) + "/";
  std::string report = "# Accuracy of the sky data\n\n"
                       "Written by tools/make_sky_data: the program's own formulas with the data files it "
                       "writes, against ERFA's apparent places (day numbers taken as UT and TT alike, as the "
                       "program takes them). Errors in minutes of arc; GHA errors are of the hour angle itself, "
                       "*on the sky* combines the GHA error times cos(dec) with the declination error.\n\n";

  // ---- sources
  std::vector<StarSource> navStars;
  for (const std::string& line : dataLines(src + "navstars.txt")) {
    std::istringstream in(line);
    int number = 0;
    in >> number;
    StarSource s = parseStar(in);
    s.number = number;
    navStars.push_back(s);
  }
  std::vector<StarSource> catalogue;
  for (const std::string& line : dataLines(src + "stars.txt")) {
    std::istringstream in(line);
    catalogue.push_back(parseStar(in));
  }
  for (const std::string& line : dataLines(src + "deepsky.txt")) {
    std::istringstream in(line);
    StarSource s;
    std::string id;
    in >> id >> s.ra >> s.dec >> s.mag >> s.deepSkyType;
    std::getline(in, s.name);
    s.name = trim(s.name);
    s.deepSky = true;
    catalogue.push_back(s);
  }
  std::vector<ConstellationSource> constellationList;
  for (const std::string& line : dataLines(src + "constellations.txt")) {
    ConstellationSource c;
    std::istringstream in(line.substr(0, line.find('|')));
    in >> c.abbrev >> c.ra >> c.dec;
    std::vector<std::string> parts;
    std::size_t at = line.find('|');
    while (at != std::string::npos) {
      const std::size_t next = line.find('|', at + 1);
      parts.push_back(trim(line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1)));
      at = next;
    }
    if (parts.size() == 3) {
      c.name = parts[0];
      c.genitive = parts[1];
      c.meaning = parts[2];
    }
    constellationList.push_back(c);
  }
  std::map<std::string, int> constellationIndex;
  for (std::size_t k = 0; k < constellationList.size(); ++k)
    constellationIndex[constellationList[k].abbrev] = static_cast<int>(k);
  auto constellationOf = [&](const std::string& abbrev) {
    auto it = constellationIndex.find(abbrev);
    return it == constellationIndex.end() ? 93 : it->second;
  };

  // ---- the almanac angle and the navigational stars
  const std::vector<double> days = sampleDays(span1950, span2050, 7.3);
  std::vector<Frame> frames;
  frames.reserve(days.size());
  for (double d : days) frames.push_back(frameAt(d));
  const AlmanacArgument arguments[] = {
      {"the Moon's node", -0.0529538083, j2000, 125.04452},
      {"the annual angle", 0.9856473354, j2000, 280.46},
  };
  std::vector<SeriesFit> bestFits;
  std::vector<Accuracy> bestRows;
  const AlmanacArgument* chosen = nullptr;
  double bestWorst = 1e9;
  for (const AlmanacArgument& arg : arguments) {
    std::vector<SeriesFit> fits;
    std::vector<Accuracy> rows;
    const double worst = fitAlmanacStars(arg, navStars, days, frames, fits, rows);
    std::printf("almanac argument %s: worst navigational-star error %.2f'\n", arg.name, worst);
    report += "Almanac argument tried: " + std::string(arg.name) + ", worst error on the sky " +
              std::to_string(worst).substr(0, 5) + "'.\n\n";
    if (worst < bestWorst) {
      bestWorst = worst;
      bestFits = fits;
      bestRows = rows;
      chosen = &arg;
    }
  }
  astro::constants.almanacRate = chosen->rate;
  astro::constants.almanacEpoch = chosen->epoch;
  astro::constants.almanacOffset = chosen->offset;
  report += "Chosen: " + std::string(chosen->name) + ".\n\n## Navigational and pole stars, 1950 to 2050\n\n" +
            accuracyHeader;
  double sumGha = 0, sumDec = 0, worstGha = 0, worstDec = 0, worstSky = 0;
  for (std::size_t k = 0; k < bestRows.size(); ++k) {
    const Accuracy& a = bestRows[k];
    report += accuracyRow(a);
    if (navStars[k].number > 57) continue;
    sumGha += a.sumGha;
    sumDec += a.sumDec;
    worstGha = std::max(worstGha, a.maxGha);
    worstDec = std::max(worstDec, a.maxDec);
    worstSky = std::max(worstSky, a.maxSky);
  }
  {
    const double n = static_cast<double>(bestRows[0].samples) * 57;
    char summary[300];
    std::snprintf(summary, sizeof summary,
                  "\nThe 57 navigational stars together: GHA max %.2f', RMS %.2f'; declination max %.2f', RMS %.2f'; "
                  "on the sky max %.2f'.\n\n",
                  worstGha, std::sqrt(sumGha / n), worstDec, std::sqrt(sumDec / n), worstSky);
    report += summary;
    std::printf("%s", summary);
  }

  // ---- catalogue stars over the window of the catalogue epoch
  astro::constants.catalogueEpoch = catalogueEpochJd;
  astro::precessionRates();
  const double windowFrom = catalogueEpochJd - j2000 - 10 * 365.25;
  const double windowTo = catalogueEpochJd - j2000 + 10 * 365.25;
  const std::vector<double> windowDays = sampleDays(windowFrom, windowTo, 10.0);
  std::vector<Frame> windowFrames;
  for (double d : windowDays) windowFrames.push_back(frameAt(d));
  Accuracy catalogueWorst;
  std::vector<Accuracy> catalogueRows(catalogue.size());
  double catalogueRms = 0;
  int over = 0;
  for (std::size_t k = 0; k < catalogue.size(); ++k) {
    fitCatalogueStar(catalogue[k], windowDays, windowFrames, catalogueRows[k]);
    if (catalogueRows[k].maxSky > catalogueWorst.maxSky) catalogueWorst = catalogueRows[k];
    catalogueRms += catalogueRows[k].rmsGha * catalogueRows[k].rmsGha + catalogueRows[k].rmsDec * catalogueRows[k].rmsDec;
    if (catalogueRows[k].maxSky > 0.5) ++over;
  }
  std::printf("catalogue: worst %.2f' on the sky (%s), %d of %zu over 0.5'\n", catalogueWorst.maxSky,
              catalogueWorst.body.c_str(), over, catalogue.size());
  report += "## Catalogue stars, 2020 to 2040 (catalogue epoch 2030.0)\n\n";
  report += "Stars whose error on the sky passes 0.5' anywhere in the window, and the worst of the rest:\n\n";
  report += accuracyHeader;
  std::vector<std::size_t> order(catalogue.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return catalogueRows[x].maxSky > catalogueRows[y].maxSky; });
  for (std::size_t k = 0; k < order.size() && (k < 5 || catalogueRows[order[k]].maxSky > 0.5); ++k)
    report += accuracyRow(catalogueRows[order[k]]);
  char line[200];
  std::snprintf(line, sizeof line, "\nAll %zu records: %d over 0.5' on the sky; RMS over all %.3f'.\n\n", catalogue.size(),
                over, std::sqrt(catalogueRms / (2.0 * static_cast<double>(catalogue.size()))));
  report += line;

  // ---- planets and further bodies
  std::vector<double> plutoTable;
  for (const std::string& l : dataLines(src + "pluto.txt")) {
    std::istringstream in(l);
    double jd, x, y, z;
    in >> jd >> x >> y >> z;
    plutoTable.insert(plutoTable.end(), {jd, x, y, z});
  }
  struct BodyPlan {
    uint8_t code;
    HelioSource source;
    double from, to;
  };
  const double epochA = astro::dayNumber(astro::calDateOf(1975, 1, 1), 0) + j2000;
  const double epochB = astro::dayNumber(astro::calDateOf(2025, 1, 1), 0) + j2000;
  const double present1 = astro::dayNumber(astro::calDateOf(2000, 1, 1), 0);
  const double present2 = span2050;
  std::vector<BodyPlan> plan;
  for (int np = 1; np <= 8; ++np) {
    if (np == 3) continue; // the Earth-Moon barycentre
    const uint8_t code = static_cast<uint8_t>(np < 3 ? 2 + np : 1 + np);
    plan.push_back({code, HelioSource{np, nullptr, nullptr}, span1950, span2050});
  }
  plan.push_back({10, HelioSource{0, &plutoTable, nullptr}, span1950, span2050});
  for (std::size_t m = 0; m < std::size(skyfacts::minorPlanets); ++m)
    plan.push_back({static_cast<uint8_t>(70 + m), HelioSource{0, nullptr, &skyfacts::minorPlanets[m]}, present1, present2});

  std::vector<astro::PlanetRecord> elementRecords;
  report += "## Planets and further bodies, geocentric GHA and declination\n\n"
            "Planets over 1950 to 2050 against ERFA (Pluto against a PyEphem table, see data/src/pluto.txt); "
            "Ceres and Vesta over 2000 to 2050 against an exact two-body orbit from the elements in "
            "tools/sky_facts.hpp (planetary perturbations are not in that reference).\n\n";
  report += accuracyHeader;
  for (const BodyPlan& body : plan) {
    const std::string name = [&] {
      for (const skyfacts::Body& b : skyfacts::bodies)
        if (b.code == body.code) return std::string(b.name);
      return std::string("?");
    }();
    astro::almanac[body.code].name = name;
    astro::constants.planetCount = 1;
    PlanetSamples samples, check;
    for (double d = body.from; d <= body.to; d += 20) {
      double gha, dec;
      planetApparent(body.source, frameAt(d), d, gha, dec);
      samples.days.push_back(d);
      samples.gha.push_back(gha);
      samples.dec.push_back(dec);
    }
    // Starting elements: osculating at the two epochs.
    astro::PlanetRecord records[2];
    const double epochs[2] = {epochA, epochB};
    for (int e = 0; e < 2; ++e) {
      double p[3], pm[3], pp[3];
      helioPosition(body.source, epochs[e], p);
      helioPosition(body.source, epochs[e] - 0.5, pm);
      helioPosition(body.source, epochs[e] + 0.5, pp);
      const double v[3] = {pp[0] - pm[0], pp[1] - pm[1], pp[2] - pm[2]};
      records[e] = osculating(p, v, epochs[e], name);
    }
    fitPlanet(body.code, records[0], records[1], samples);
    elementRecords.push_back(records[0]);
    elementRecords.push_back(records[1]);
    Accuracy a;
    a.body = name;
    for (double d = body.from; d <= body.to; d += 3.1) {
      double gha, dec, pg, pd, hp, sd;
      planetApparent(body.source, frameAt(d), d, gha, dec);
      astro::PlanetCalcs(d, body.code, pg, pd, hp, sd);
      a.add(d, wrap180(astro::degrees(pg) - gha) * 60, (astro::degrees(pd) - dec) * 60, std::cos(astro::radians(dec)));
    }
    a.finish();
    std::printf("%-8s worst %.2f' on the sky (GHA %.2f', dec %.2f') on %s\n", name.c_str(), a.maxSky, a.maxGha, a.maxDec,
                dateOf(a.dayOfMax).c_str());
    report += accuracyRow(a);
  }
  report += "\n";

  // ---- ALMANAC.BIN
  std::vector<uint8_t> almanacBytes(static_cast<std::size_t>(astro::almanacCapacity * astro::almanacRecordSize), 0);
  std::vector<astro::AlmanacRecord> almanacRecords(astro::almanacCapacity);
  almanacRecords[0].name = "???";
  almanacRecords[0].constellation = 93;
  for (const skyfacts::Body& b : skyfacts::bodies) {
    almanacRecords[static_cast<std::size_t>(b.code)].name = b.name;
    almanacRecords[static_cast<std::size_t>(b.code)].magnitude = static_cast<int16_t>(b.magnitude);
    almanacRecords[static_cast<std::size_t>(b.code)].constellation = 88;
  }
  for (int code = 70 + static_cast<int>(std::size(skyfacts::minorPlanets)); code <= 79; ++code) {
    almanacRecords[static_cast<std::size_t>(code)].name = "Empty";
    almanacRecords[static_cast<std::size_t>(code)].constellation = 93;
  }
  almanacRecords[80].name = "Body not yet chosen";
  almanacRecords[80].constellation = 93;
  for (std::size_t k = 0; k < navStars.size(); ++k) {
    const StarSource& s = navStars[k];
    const int code = s.number + (s.number <= 57 ? 10 : 0);
    astro::AlmanacRecord& r = almanacRecords[static_cast<std::size_t>(code)];
    r.name = s.name;
    r.magnitude = static_cast<int16_t>(std::lround(s.mag * 100));
    r.greek = s.greek;
    r.constellation = static_cast<uint8_t>(constellationOf(s.constellation));
    for (int i = 0; i < 4; ++i) {
      r.ghaCoeff[i] = bestFits[k].gha[i];
      r.decCoeff[i] = bestFits[k].dec[i];
    }
  }

  // ---- notes: record 0 of each file stays empty
  std::vector<std::string> noteLines = {""};
  std::vector<std::array<uint8_t, 3>> noteIndex = {{0, 0, 0}};
  std::map<std::string, uint8_t> noteOfName;
  for (const skyfacts::Note& note : skyfacts::notes) {
    std::array<uint8_t, 3> index{};
    for (int i = 0; i < 3; ++i) {
      if (note.lines[i][0] == '\0') continue;
      noteLines.push_back(note.lines[i]);
      index[static_cast<std::size_t>(i)] = static_cast<uint8_t>(noteLines.size() - 1);
    }
    noteIndex.push_back(index);
    noteOfName[note.body] = static_cast<uint8_t>(noteIndex.size() - 1);
  }
  for (astro::AlmanacRecord& r : almanacRecords)
    if (noteOfName.count(r.name)) r.note = noteOfName[r.name];
  for (std::size_t k = 0; k < almanacRecords.size(); ++k)
    astro::encodeAlmanacRecord(almanacRecords[k], almanacBytes.data() + k * astro::almanacRecordSize);
  writeFile(out + "ALMANAC.BIN", almanacBytes);

  // ---- STAR.BIN: the ten bodies, the stars brightest first, then the deep-sky objects
  std::map<int, bool> navigationalHip;
  for (const StarSource& s : navStars) navigationalHip[s.hip] = true;
  std::vector<astro::StarRecord> starRecords;
  for (int code = 1; code <= 10; ++code) {
    astro::StarRecord r;
    r.name = almanacRecords[static_cast<std::size_t>(code)].name;
    r.magnitude = almanacRecords[static_cast<std::size_t>(code)].magnitude;
    r.constellation = 88;
    r.named = 1;
    r.note = almanacRecords[static_cast<std::size_t>(code)].note;
    starRecords.push_back(r);
  }
  std::map<int, int> starNumberOfHip;
  int starsOnly = 0;
  for (const StarSource& s : catalogue) {
    astro::StarRecord r;
    r.greek = s.greek;
    r.ra = s.ra;
    r.dec = s.dec;
    r.name = s.name;
    if (s.deepSky) {
      const bool cluster = s.deepSkyType == "oc" || s.deepSkyType == "gc" || s.deepSkyType == "pos";
      r.constellation = cluster ? 90 : 89;
      r.magnitude = cluster ? 100 : 50; // the sky view draws a cluster or a nebula image
      r.named = 1;
    } else {
      ++starsOnly;
      r.constellation = static_cast<uint8_t>(constellationOf(s.constellation));
      r.magnitude = static_cast<int16_t>(std::lround(s.mag * 100));
      r.named = (!s.name.empty() || navigationalHip.count(s.hip)) ? 1 : 0;
      if (noteOfName.count(s.name)) r.note = noteOfName[s.name];
    }
    starRecords.push_back(r);
    if (!s.deepSky) starNumberOfHip[s.hip] = static_cast<int>(starRecords.size());
  }
  std::vector<uint8_t> starBytes(starRecords.size() * astro::starRecordSize, 0);
  for (std::size_t k = 0; k < starRecords.size(); ++k)
    astro::encodeStarRecord(starRecords[k], starBytes.data() + k * astro::starRecordSize);
  writeFile(out + "STAR.BIN", starBytes);

  // ---- PLANET.BIN
  std::vector<uint8_t> planetBytes(elementRecords.size() * astro::planetRecordSize, 0);
  for (std::size_t k = 0; k < elementRecords.size(); ++k)
    astro::encodePlanetRecord(elementRecords[k], planetBytes.data() + k * astro::planetRecordSize);
  writeFile(out + "PLANET.BIN", planetBytes);

  // ---- CONSTEL.BIN
  std::vector<uint8_t> constelBytes(static_cast<std::size_t>(astro::constelCapacity * astro::constelRecordSize), 0);
  for (std::size_t k = 0; k < constellationList.size() && k < 88; ++k) {
    const ConstellationSource& c = constellationList[k];
    astro::ConstelRecord r{c.abbrev, astro::radians(c.ra), astro::radians(c.dec), c.meaning, c.name, c.genitive};
    astro::encodeConstelRecord(r, constelBytes.data() + k * astro::constelRecordSize);
  }
  const char* groups[6] = {"Solar System", "Nebulae and galaxies", "Star clusters", "Navigational stars",
                           "Pole stars", ""};
  for (int g = 0; g < 6; ++g) {
    astro::ConstelRecord r;
    r.name = groups[g];
    r.description = groups[g];
    astro::encodeConstelRecord(r, constelBytes.data() + (88 + g) * astro::constelRecordSize);
  }
  writeFile(out + "CONSTEL.BIN", constelBytes);

  // ---- STARLINE.BIN: figure lines over the catalogue stars, basic figures first
  std::vector<int16_t> figure;
  int basicEntries = 0;
  for (const std::string& l : dataLines(src + "figures.txt")) {
    std::istringstream in(l);
    std::string rank, abbrev;
    in >> rank >> abbrev;
    std::vector<int16_t> polyline;
    int hip = 0;
    while (in >> hip) {
      auto it = starNumberOfHip.find(hip);
      polyline.push_back(static_cast<int16_t>(it == starNumberOfHip.end() ? 0 : it->second));
    }
    // A line to a star outside the catalogue lifts the pen there.
    if (figure.size() + polyline.size() + 1 > static_cast<std::size_t>(astro::starLineCapacity)) break;
    figure.insert(figure.end(), polyline.begin(), polyline.end());
    figure.push_back(-1);
    if (rank == "1") basicEntries = static_cast<int>(figure.size());
  }
  std::vector<uint8_t> lineBytes(figure.size() * 2);
  for (std::size_t k = 0; k < figure.size(); ++k) {
    lineBytes[2 * k] = static_cast<uint8_t>(figure[k] & 0xFF);
    lineBytes[2 * k + 1] = static_cast<uint8_t>((figure[k] >> 8) & 0xFF);
  }
  writeFile(out + "STARLINE.BIN", lineBytes);

  // ---- METEOR.BIN
  std::vector<uint8_t> meteorBytes(std::size(skyfacts::showers) * astro::meteorRecordSize, 0);
  for (std::size_t k = 0; k < std::size(skyfacts::showers); ++k) {
    const skyfacts::Shower& s = skyfacts::showers[k];
    astro::MeteorRecord r{static_cast<uint8_t>(s.firstDay), static_cast<uint8_t>(s.firstMonth),
                          static_cast<uint8_t>(s.lastDay), static_cast<uint8_t>(s.lastMonth),
                          astro::radians(s.raDeg), astro::radians(s.decDeg), s.name};
    astro::encodeMeteorRecord(r, meteorBytes.data() + k * astro::meteorRecordSize);
  }
  writeFile(out + "METEOR.BIN", meteorBytes);

  // ---- NOTEPAD.BIN and NOTE.BIN
  std::vector<uint8_t> notepadBytes;
  for (const auto& index : noteIndex) notepadBytes.insert(notepadBytes.end(), index.begin(), index.end());
  writeFile(out + "NOTEPAD.BIN", notepadBytes);
  std::vector<uint8_t> noteBytes(noteLines.size() * astro::noteRecordSize, 0);
  for (std::size_t k = 0; k < noteLines.size(); ++k)
    astro::encodeShortString(noteLines[k], 20, noteBytes.data() + k * astro::noteRecordSize);
  writeFile(out + "NOTE.BIN", noteBytes);

  // ---- GASH.BIN: the geographic counts of an existing one are make_geo_data's and stay
  shell::Configuration c = datawriter::placeholderConfiguration();
  shell::Configuration existing;
  if (datawriter::readConfiguration(out + "GASH.BIN", existing)) {
    c.portCount = existing.portCount;
    c.countryCount = existing.countryCount;
    c.cityCount = existing.cityCount;
    c.oceanCount = existing.oceanCount;
    c.coast1Count = existing.coast1Count;
    c.coast2Count = existing.coast2Count;
  }
  c.almanacEpoch = chosen->epoch;
  c.almanacRate = chosen->rate;
  c.almanacOffset = chosen->offset;
  std::vector<std::pair<std::string, int>> alphabetical;
  for (const StarSource& s : navStars)
    if (s.number <= 57) alphabetical.push_back({s.name, s.number});
  std::sort(alphabetical.begin(), alphabetical.end());
  for (std::size_t k = 0; k < alphabetical.size(); ++k) c.almanacStars[k + 1] = static_cast<uint8_t>(alphabetical[k].second);
  c.planetCount = static_cast<uint8_t>(elementRecords.size() / 2);
  c.startLat = 50.8;
  c.startLong = -1.1;
  c.starCount = static_cast<int16_t>(catalogue.size());
  c.catalogueEpoch = catalogueEpochJd;
  const double limits[8] = {1, 1.5, 2, 2.5, 3, 3.5, 4, 5};
  for (int i = 0; i < 8; ++i) {
    int count = 0;
    for (const StarSource& s : catalogue)
      if (!s.deepSky && s.mag <= limits[i]) ++count;
    c.starLimits[i] = static_cast<int16_t>(count);
  }
  c.notepadCount = static_cast<uint8_t>(noteIndex.size() - 1);
  c.noteCount = static_cast<uint8_t>(noteLines.size() - 1);
  c.meteorCount = static_cast<uint8_t>(std::size(skyfacts::showers));
  c.starLineShort = static_cast<int16_t>(basicEntries);
  c.starLineCount = static_cast<int16_t>(figure.size());
  datawriter::writeText(out + "GASH.BIN", datawriter::configurationText(c));

  {
    // The ephemeris measurement's part of the file is kept as it stands.
    std::ifstream previous(out + "ACCURACY.md", std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(previous)), std::istreambuf_iterator<char>());
    const std::size_t at = old.find(datawriter::precisePartMarker);
    if (at != std::string::npos) report += old.substr(at);
  }
  datawriter::writeText(out + "ACCURACY.md", report);
  std::printf("%s", report.c_str());
  return 0;
}
