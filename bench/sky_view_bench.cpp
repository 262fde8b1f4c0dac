// The sky view's work for one chart: both position tables computed for the whole
// catalogue, and the all-stars view drawn with its figure lines and every name. The
// instant moves on every pass so nothing is reused.
#include <benchmark/benchmark.h>

#include "astro/angles.hpp"
#include "astro/constellations.hpp"
#include "astro/sky_positions.hpp"
#include "bench_data.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/sky_view.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/keyboard.hpp"
#include "reports/visible_bodies.hpp"

namespace {

constexpr double eveningAtSea = 9565.79; // 2026 March 11, about 19:00 UT

void setPlace(double day) {
  astro::chartLat = astro::radians(45);
  astro::chartLong = astro::radians(-30);
  astro::chartInstant = day;
}

void BM_BothPositionTables(benchmark::State& state) {
  benchdata::loadSkyData();
  double day = eveningAtSea;
  for (auto _ : state) {
    setPlace(day);
    reports::navigationalPositions();
    reports::allStarsPositions();
    benchmark::DoNotOptimize(astro::starPositions[400].azimuth);
    day += 0.0137;
  }
}
BENCHMARK(BM_BothPositionTables)->Unit(benchmark::kMillisecond);

void BM_DrawAllStarsWithFiguresAndNames(benchmark::State& state) {
  benchdata::loadSkyData();
  platform::useScriptedKeys(); // drawing discards waiting keys: none from a terminal here
  setPlace(eveningAtSea);
  reports::allStarsPositions();
  astro::skyConstellations();
  astro::skyMeteors();
  charts::setUpChartLayout();
  charts::buildChartImages();
  charts::chartState.allStars = true;
  charts::resetSkySettings();
  charts::skySettings.outlinesOn = true;
  charts::skySettings.longOutlineList = true;
  charts::skySettings.nameMode = 99;
  charts::skySettings.constNamesOn = true;
  for (auto _ : state) {
    charts::drawSkyView();
    benchmark::DoNotOptimize(platform::graphSurface().pixels[200][300]);
  }
}
BENCHMARK(BM_DrawAllStarsWithFiguresAndNames)->Unit(benchmark::kMillisecond);

} // namespace
