// The precise ephemeris beside the classic one, in the same run: one body's GHA and
// declination, a fix of thirty star sights with each sight's ephemeris, and both position
// tables of the sky view. The first argument is the mode, 0 classic and 1 precise: their
// ratio is what the precise mode costs. The instant moves on every pass; for one body the
// second argument says how: 0 a minute on, within an evening, as a navigator's sights go
// (the precise mode's fitted segments serve them), 1 three quarters of a day on, so that
// every pass starts afresh.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "astro/calendar.hpp"
#include "astro/angles.hpp"
#include "astro/core_output.hpp"
#include "astro/ephemeris.hpp"
#include "astro/sky_positions.hpp"
#include "bench_data.hpp"
#include "fix/fix_computation.hpp"
#include "fix/fix_state.hpp"
#include "fix/sight_reduction.hpp"
#include "reports/visible_bodies.hpp"

namespace {

constexpr double startDay = -18262.5; // 1950 January 1, 0h UT
constexpr double step = 0.7316;       // not a whole number of days
constexpr double span = 36890;        // to 2051 January 1

double nextDay(double d) { return d + step < startDay + span ? d + step : startDay; }

void useMode(const benchmark::State& state) {
  benchdata::loadSkyData();
  astro::setEphemerisMode(state.range(0) == 0 ? astro::EphemerisMode::classic : astro::EphemerisMode::precise);
  astro::setCoreOutput(astro::CoreOutput{}); // no report lines
}

constexpr double eveningAtSea = 9565.79; // 2026 March 11, about 19:00 UT
constexpr double minute = 1.0 / 1440;

template <class Body> void eachDay(benchmark::State& state, Body body) {
  useMode(state);
  const bool afresh = state.range(1) == 1;
  double d = afresh ? startDay : eveningAtSea;
  for (auto _ : state) {
    const astro::BodyEphemeris e = body(d);
    benchmark::DoNotOptimize(e.gha);
    benchmark::DoNotOptimize(e.dec);
    d = afresh ? nextDay(d) : (d + minute < eveningAtSea + 1.0 / 24 ? d + minute : eveningAtSea);
  }
  astro::setEphemerisMode(astro::EphemerisMode::precise);
}

void BM_SunEphemeris(benchmark::State& state) { eachDay(state, astro::sunEphemeris); }
void BM_MoonEphemeris(benchmark::State& state) { eachDay(state, astro::moonEphemeris); }
void BM_JupiterEphemeris(benchmark::State& state) {
  eachDay(state, [](double d) { return astro::planetEphemeris(d, 6); });
}
void BM_StarEphemeris(benchmark::State& state) {
  eachDay(state, [](double d) { return astro::starEphemeris(d, 37, 0); });
}
BENCHMARK(BM_SunEphemeris)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_MoonEphemeris)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_JupiterEphemeris)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_StarEphemeris)->ArgsProduct({{0, 1}, {0, 1}});

// Thirty sights at dusk: every sight's ephemeris asked for (each at its own minute), then
// the fix procedure as Rework runs it.
void BM_ThirtySightFixWithItsEphemeris(benchmark::State& state) {
  useMode(state);
  benchdata::startDuskFix();
  fix::FixData& f = fix::fixData;
  for (int code = 11; code <= 67 && fix::sightCount < fix::maxSights; ++code) {
    fix::Sight s;
    s.sightType = fix::starSight;
    s.bodyCode = static_cast<uint8_t>(code);
    s.obsDate = f.fixDate;
    s.obsTime = f.fixTime + (code - 40) / 1440.0;
    s.included = true;
    const astro::BodyEphemeris e = astro::starEphemeris(astro::dayNumber(s.obsDate, s.obsTime), s.bodyCode, 0);
    s.GHA = e.gha;
    s.Dec = e.dec;
    benchdata::addSightAboveTenDegrees(s);
  }
  for (auto _ : state) {
    for (int k = 1; k <= fix::sightCount; ++k) {
      fix::Sight& s = fix::Sights[k];
      s.obsTime += 1e-7; // a new instant each pass
      const astro::BodyEphemeris e = astro::starEphemeris(astro::dayNumber(s.obsDate, s.obsTime), s.bodyCode, 0);
      s.GHA = e.gha;
      s.Dec = e.dec;
    }
    f.FixLat = f.DRLat;
    f.FixLong = f.DRLong;
    fix::runFixProcedure(fix::FixProcedure::rework);
    benchmark::DoNotOptimize(f.FixLat);
  }
  state.counters["sights"] = fix::sightCount;
  astro::setEphemerisMode(astro::EphemerisMode::precise);
}
BENCHMARK(BM_ThirtySightFixWithItsEphemeris)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SkyViewPositionTables(benchmark::State& state) {
  useMode(state);
  double day = eveningAtSea;
  for (auto _ : state) {
    astro::chartLat = astro::radians(45);
    astro::chartLong = astro::radians(-30);
    astro::chartInstant = day;
    reports::navigationalPositions();
    reports::allStarsPositions();
    benchmark::DoNotOptimize(astro::starPositions[400].azimuth);
    day += 0.0137;
  }
  astro::setEphemerisMode(astro::EphemerisMode::precise);
}
BENCHMARK(BM_SkyViewPositionTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
