// Cost of the fix procedure at its worst (30 sights, the first step and all ten
// repetitions, every step preceded by a reduction of every sight), of a fix as it
// usually goes, and of the star and planet places the reduction asks for, all from
// the committed sky data. The program writes only to its virtual screen, so nothing
// reaches the terminal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "astro/almanac_constants.hpp"
#include "astro/calendar.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "astro/planets.hpp"
#include "astro/stars.hpp"
#include "fix/fix_computation.hpp"
#include "fix/fix_state.hpp"
#include "fix/sight_reduction.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

#include "bench_data.hpp"

namespace {

constexpr double startDay = -18262.5; // 1950 January 1, 0h UT
constexpr double step = 0.7316;       // not a whole number of days
constexpr double span = 36890;        // to 2051 January 1

double nextDay(double d) { return d + step < startDay + span ? d + step : startDay; }

// Thirty sights of the navigational stars that stand above 10 degrees at dusk, some
// taken twice a few minutes apart, from a ship 30 miles from her DR.
void setUpSights() {
  benchdata::loadSkyData();
  benchdata::startDuskFix();
  const fix::FixData& f = fix::fixData;
  for (double minutes : {0.0, 6.0, -6.0}) {
    for (int code = 11; code <= 67 && fix::sightCount < fix::maxSights; ++code) {
      fix::Sight s;
      s.sightType = fix::starSight;
      s.bodyCode = static_cast<uint8_t>(code);
      s.bodyNo = s.bodyCode;
      s.obsDate = f.fixDate;
      s.obsTime = f.fixTime + minutes / 1440;
      s.included = true;
      double aries = 0, sha = 0;
      astro::Stardata(astro::dayNumber(s.obsDate, s.obsTime), s.bodyCode, s.bodyNo, aries, sha, s.GHA, s.Dec);
      benchdata::addSightAboveTenDegrees(s);
    }
  }
}

// The procedure at its worst: the first step and all ten repetitions, each reducing
// every sight before it steps. A step costs the same whether or not the estimate
// settles, so all eleven are run here; the procedure itself would stop at a shift
// under 2 miles, and after the tenth repetition waits for the navigator.
void BM_fixAllTenRepetitions(benchmark::State& state) {
  setUpSights();
  fix::FixData& f = fix::fixData;
  for (auto _ : state) {
    f.FixLat = f.DRLat;
    f.FixLong = f.DRLong;
    double shift = 0;
    for (int step = 1; step <= 11; ++step) {
      for (int k = 1; k <= fix::sightCount; ++k) fix::reduceSight(f, fix::Sights[k]);
      fix::fixStep(f, shift);
    }
    benchmark::DoNotOptimize(f.FixLat);
    benchmark::DoNotOptimize(shift);
  }
  state.counters["sights"] = fix::sightCount;
}
BENCHMARK(BM_fixAllTenRepetitions)->Unit(benchmark::kMicrosecond);

// The program's own procedure on sights it resolves (Rework's form: no questions).
void BM_fixProcedureResolving(benchmark::State& state) {
  setUpSights();
  for (auto _ : state) {
    fix::fixData.FixLat = fix::fixData.DRLat;
    fix::fixData.FixLong = fix::fixData.DRLong;
    fix::runFixProcedure(fix::FixProcedure::rework);
    benchmark::DoNotOptimize(fix::fixData.FixLat);
  }
  state.counters["steps"] = fix::lastFixSteps();
}
BENCHMARK(BM_fixProcedureResolving)->Unit(benchmark::kMicrosecond);

void BM_StardataNavigational(benchmark::State& state) {
  benchdata::loadSkyData();
  double d = startDay, aries = 0, sha = 0, gha = 0, dec = 0;
  uint8_t code = 11;
  for (auto _ : state) {
    astro::Stardata(d, code, code, aries, sha, gha, dec);
    benchmark::DoNotOptimize(gha);
    benchmark::DoNotOptimize(dec);
    d = nextDay(d);
    code = code == 67 ? 11 : code + 1;
  }
}
BENCHMARK(BM_StardataNavigational);

void BM_StardataCatalogue(benchmark::State& state) {
  benchdata::loadSkyData();
  double d = startDay, aries = 0, sha = 0, gha = 0, dec = 0;
  const int16_t last = static_cast<int16_t>(astro::constants.starCount + 10);
  int16_t number = 11;
  for (auto _ : state) {
    astro::Stardata(d, 70, number, aries, sha, gha, dec);
    benchmark::DoNotOptimize(gha);
    benchmark::DoNotOptimize(dec);
    d = nextDay(d);
    number = number == last ? 11 : number + 1;
  }
}
BENCHMARK(BM_StardataCatalogue);

void BM_PlanetCalcs(benchmark::State& state) {
  benchdata::loadSkyData();
  double d = startDay, gha = 0, dec = 0, hp = 0, sd = 0;
  uint8_t code = 3;
  for (auto _ : state) {
    astro::PlanetCalcs(d, code, gha, dec, hp, sd);
    benchmark::DoNotOptimize(gha);
    benchmark::DoNotOptimize(dec);
    d = nextDay(d);
    code = code == 10 ? 3 : code + 1;
  }
}
BENCHMARK(BM_PlanetCalcs);

} // namespace
