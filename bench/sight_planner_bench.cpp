// The sight planner's whole plan beside a Visible Bodies listing of the same sky, in the
// same run: the twilight's instants, the candidates and the best three and five sets.
// The best five from thirty or more candidates is the planner's heaviest search.
#include <benchmark/benchmark.h>

#include "astro/angles.hpp"
#include "astro/calendar.hpp"
#include "astro/core_output.hpp"
#include "astro/sky_positions.hpp"
#include "bench_data.hpp"
#include "reports/sight_planner.hpp"
#include "reports/visible_bodies.hpp"

namespace {

const astro::CalDate march11 = astro::calDateOf(2026, 3, 11);

void quietCore() {
  benchdata::loadSkyData();
  astro::setCoreOutput(astro::CoreOutput{});
}

// The listing's work: every body's place from the chart's place and instant.
void BM_VisibleBodiesListing(benchmark::State& state) {
  quietCore();
  double day = astro::dayNumber(march11, 19.7 / 24);
  for (auto _ : state) {
    astro::chartLat = astro::radians(36.25);
    astro::chartLong = astro::radians(-14.5);
    astro::chartInstant = day;
    reports::navigationalPositions();
    benchmark::DoNotOptimize(astro::bodyPositions[30].azimuth);
    day += 1.0 / 1440;
  }
}
BENCHMARK(BM_VisibleBodiesListing)->Unit(benchmark::kMicrosecond);

void BM_WholeSightPlan(benchmark::State& state) {
  quietCore();
  for (auto _ : state) {
    const reports::SightPlan plan = reports::makeSightPlan(36.25, -14.5, march11, false);
    benchmark::DoNotOptimize(plan.five.dilution);
    state.counters["candidates"] = plan.candidates.count;
  }
}
BENCHMARK(BM_WholeSightPlan)->Unit(benchmark::kMillisecond);

// Thirty-six candidates: every navigational star and planet 15 to 70 degrees high at
// night from a place where the sky is rich, the magnitude limit lifted.
void BM_BestFiveOfThirtySix(benchmark::State& state) {
  quietCore();
  reports::PlanCandidates candidates = reports::planCandidates(-30, 20, astro::dayNumber(march11, 22.0 / 24));
  // Fill to 36 with the bodies' own places turned round the sky, as a richer sky would be.
  const int real = candidates.count;
  for (int k = 0; candidates.count < 36 && real > 0; ++k) {
    reports::PlanBody b = candidates.body[k % real];
    b.zn = astro::mod360(b.zn + 17 * (k / real + 1));
    candidates.body[candidates.count++] = b;
  }
  for (auto _ : state) {
    const reports::BodySet five = reports::bestSet(candidates, 5);
    benchmark::DoNotOptimize(five.dilution);
  }
  state.counters["candidates"] = candidates.count;
}
BENCHMARK(BM_BestFiveOfThirtySix)->Unit(benchmark::kMillisecond);

} // namespace
