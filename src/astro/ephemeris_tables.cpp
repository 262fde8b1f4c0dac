#include "astro/ephemeris_tables.hpp"

#include <cmath>
#include <cstring>

namespace astro {

EphemerisTables ephemerisTables;

namespace {

bool tablesLoaded = false;
constexpr char signature[16] = {'K', 'O', 'R', 'V', 'A', 'N', 'I', 'X', ' ', 'E', 'P', 'H', 'E', 'M', '1', '\n'};

// FNV-1a over the bytes before the checksum: a torn or altered file is refused.
uint32_t checksumOf(const uint8_t* bytes, std::size_t size) {
  uint32_t h = 2166136261u;
  for (std::size_t k = 0; k < size; ++k) h = (h ^ bytes[k]) * 16777619u;
  return h;
}

struct Writer {
  std::vector<uint8_t> out;
  void u32(uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  }
  void f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  }
};

struct Reader {
  const uint8_t* bytes;
  std::size_t size, at = 0;
  bool shortRead = false;
  bool take(std::size_t n) {
    if (shortRead || size - at < n) return shortRead = true, false;
    return true;
  }
  uint32_t u32() {
    if (!take(4)) return 0;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(bytes[at + k]) << (8 * k);
    at += 4;
    return v;
  }
  double f64() {
    if (!take(8)) return 0;
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= static_cast<uint64_t>(bytes[at + k]) << (8 * k);
    at += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
};

void writeStar(Writer& w, const StarAstrometry& s) {
  for (double v : {s.ra, s.dec, s.pmRa, s.pmDec, s.parallax, s.radialVelocity}) w.f64(v);
}

StarAstrometry readStar(Reader& r) {
  StarAstrometry s;
  s.ra = r.f64();
  s.dec = r.f64();
  s.pmRa = r.f64();
  s.pmDec = r.f64();
  s.parallax = r.f64();
  s.radialVelocity = r.f64();
  return s;
}

// Runs must lie inside the term table and follow one another without gaps.
bool runsCover(const TermRun* runs, int count, uint32_t terms) {
  uint32_t next = 0;
  for (int k = 0; k < count; ++k) {
    if (runs[k].first != next || runs[k].count > terms - next) return false;
    next += runs[k].count;
  }
  return next == terms;
}

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

uint32_t generation = 1;

} // namespace

bool ephemerisTablesLoaded() { return tablesLoaded; }
void markEphemerisTablesLoaded(bool loaded) {
  tablesLoaded = loaded;
  ++generation;
}
uint32_t ephemerisTablesGeneration() { return generation; }

std::vector<uint8_t> encodeEphemerisTables(const EphemerisTables& t) {
  Writer w;
  w.out.assign(signature, signature + sizeof signature);
  w.u32(t.vsopTermCount);
  for (const auto& body : t.vsop)
    for (const auto& coordinate : body)
      for (const TermRun& run : coordinate) w.u32(run.count);
  for (uint32_t k = 0; k < t.vsopTermCount; ++k) {
    w.f64(t.vsopTerms[k].a);
    w.f64(t.vsopTerms[k].b);
    w.f64(t.vsopTerms[k].c);
  }
  for (double v : t.elpMeanLongitude) w.f64(v);
  w.u32(t.elpTermCount);
  for (const auto& coordinate : t.elp)
    for (const TermRun& run : coordinate) w.u32(run.count);
  for (uint32_t k = 0; k < t.elpTermCount; ++k) {
    w.f64(t.elpTerms[k].a);
    for (double p : t.elpTerms[k].phase) w.f64(p);
  }
  w.u32(t.deltaTCount);
  for (uint32_t k = 0; k < t.deltaTCount; ++k) {
    w.f64(t.deltaT[k].julianDateUt);
    w.f64(t.deltaT[k].seconds);
  }
  w.f64(t.deltaTRate);
  for (const StarAstrometry& s : t.navigational) writeStar(w, s);
  w.u32(t.catalogueCount);
  for (uint32_t k = 0; k < t.catalogueCount; ++k) writeStar(w, t.catalogue[k]);
  w.u32(checksumOf(w.out.data(), w.out.size()));
  return w.out;
}

std::string decodeEphemerisTables(const uint8_t* bytes, std::size_t size, EphemerisTables& t) {
  if (size < sizeof signature + 4 || std::memcmp(bytes, signature, sizeof signature) != 0)
    return "is not an ephemeris file";
  if (checksumOf(bytes, size - 4) != Reader{bytes + size - 4, 4}.u32())
    return "is damaged (its checksum does not match)";
  Reader r{bytes, size - 4, sizeof signature};
  t.vsopTermCount = r.u32();
  if (t.vsopTermCount > vsopTermCapacity) return "holds more VSOP87 terms than the table takes";
  uint32_t next = 0;
  for (auto& body : t.vsop)
    for (auto& coordinate : body)
      for (TermRun& run : coordinate) {
        run.first = next;
        run.count = r.u32();
        next += run.count;
      }
  if (!runsCover(&t.vsop[0][0][0], vsopBodyCount * 3 * vsopPowerCount, t.vsopTermCount))
    return "has VSOP87 term counts that do not add up";
  for (uint32_t k = 0; k < t.vsopTermCount; ++k) {
    VsopTerm& term = t.vsopTerms[k];
    term.a = r.f64();
    term.b = r.f64();
    term.c = r.f64();
    if (!finite({term.a, term.b, term.c})) return "has a VSOP87 term that is not a number";
  }
  for (double& v : t.elpMeanLongitude) v = r.f64();
  t.elpTermCount = r.u32();
  if (t.elpTermCount > elpTermCapacity) return "holds more ELP terms than the table takes";
  next = 0;
  for (auto& coordinate : t.elp)
    for (TermRun& run : coordinate) {
      run.first = next;
      run.count = r.u32();
      next += run.count;
    }
  if (!runsCover(&t.elp[0][0], 3 * elpPowerCount, t.elpTermCount)) return "has ELP term counts that do not add up";
  for (uint32_t k = 0; k < t.elpTermCount; ++k) {
    ElpTerm& term = t.elpTerms[k];
    term.a = r.f64();
    for (double& p : term.phase) p = r.f64();
    if (!finite({term.a, term.phase[0], term.phase[1], term.phase[2], term.phase[3], term.phase[4]}))
      return "has an ELP term that is not a number";
  }
  t.deltaTCount = r.u32();
  if (t.deltaTCount < 2 || t.deltaTCount > deltaTCapacity) return "has a Delta T table of the wrong length";
  for (uint32_t k = 0; k < t.deltaTCount; ++k) {
    t.deltaT[k].julianDateUt = r.f64();
    t.deltaT[k].seconds = r.f64();
    if (!finite({t.deltaT[k].julianDateUt, t.deltaT[k].seconds}) ||
        (k > 0 && !(t.deltaT[k].julianDateUt > t.deltaT[k - 1].julianDateUt)))
      return "has a Delta T table out of order";
  }
  t.deltaTRate = r.f64();
  for (StarAstrometry& s : t.navigational) s = readStar(r);
  t.catalogueCount = r.u32();
  if (t.catalogueCount > catalogueAstrometryCapacity) return "holds more catalogue stars than the table takes";
  for (uint32_t k = 0; k < t.catalogueCount; ++k) t.catalogue[k] = readStar(r);
  if (r.shortRead) return "is too short";
  if (r.at != r.size) return "is longer than its tables";
  return "";
}

} // namespace astro
