// The world map's work: the distance and bearing of every coast point and port from the
// centre, and a whole redraw with the grid, the coast, every kind of place and the
// position lines, on the committed geographic data.
#include <benchmark/benchmark.h>

#include <string>

#include "astro/angles.hpp"
#include "astro/sky_positions.hpp"
#include "charts/chart_graphics.hpp"
#include "charts/chart_loop.hpp"
#include "charts/geographic_data.hpp"
#include "charts/world_map.hpp"
#include "fix/fix_state.hpp"
#include "platform/graphics_surface.hpp"
#include "platform/graphics_text.hpp"
#include "platform/keyboard.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

namespace {

using namespace charts;

const std::string dataDir = std::string(KORVANIX_SOURCE_DIR) + "/data/";

bool loadCommittedGeography() {
  std::string text;
  if (!platform::readTextFile(dataDir + "GASH.BIN", text) ||
      shell::parseConfiguration(text, shell::config).status != shell::ConfigStatus::ok)
    return false;
  const shell::Configuration& c = shell::config;
  shell::loadRecords("PORT.BIN", dataDir + "PORT.BIN", placeRecordSize, c.portCount, portCapacity, "portCount",
                     geography.ports);
  shell::loadRecords("OCEAN.BIN", dataDir + "OCEAN.BIN", placeRecordSize, c.oceanCount, oceanCapacity, "oceanCount",
                     geography.ocean);
  shell::loadRecords("COUNTRY.BIN", dataDir + "COUNTRY.BIN", placeRecordSize, c.countryCount, countryCapacity,
                     "countryCount", geography.countries);
  shell::loadRecords("CITY.BIN", dataDir + "CITY.BIN", placeRecordSize, c.cityCount, cityCapacity, "cityCount",
                     geography.cities);
  shell::loadRecords("COAST1.BIN", dataDir + "COAST1.BIN", coastRecordSize, c.coast1Count, coast1Capacity,
                     "coast1Count", geography.coast);
  coastCount = c.coast1Count;
  portsLoaded = oceanLoaded = placesLoaded = true;
  astro::chartLat = astro::radians(50);
  astro::chartLong = astro::radians(-4);
  return true;
}

// 4,000 coast points and the 1,800 records of the port block.
void BM_DistanceBearingCoastAndPorts(benchmark::State& state) {
  if (!loadCommittedGeography()) {
    state.SkipWithError("no committed geographic data");
    return;
  }
  static DistanceBearing coast[coast1Capacity], ports[portCapacity];
  const MapCentre centre = mapCentreAt(50, -4);
  for (auto _ : state) {
    for (int i = 0; i < coast1Capacity; ++i) {
      const uint8_t* r = geography.coast + i * coastRecordSize;
      const int16_t lat = platform::int16At(r);
      if (lat == coastBreak) continue;
      distanceBearing(centre, lat, platform::int16At(r + 2), coast[i].distance, coast[i].bearing);
    }
    for (int i = 0; i < portCapacity; ++i) {
      const uint8_t* r = geography.ports + i * placeRecordSize;
      distanceBearing(centre, platform::int16At(r), platform::int16At(r + 2), ports[i].distance, ports[i].bearing);
    }
    benchmark::DoNotOptimize(coast[0]);
    benchmark::DoNotOptimize(ports[0]);
  }
  state.SetItemsProcessed(state.iterations() * (coast1Capacity + portCapacity));
}
BENCHMARK(BM_DistanceBearingCoastAndPorts)->Unit(benchmark::kMillisecond);

// The reset view around 50 N 4 W with every kind of place and three position lines.
void BM_FullMapRedraw(benchmark::State& state) {
  if (!loadCommittedGeography()) {
    state.SkipWithError("no committed geographic data");
    return;
  }
  // The map empties the keyboard after drawing: keys come from a script here.
  platform::useScriptedKeys();
  platform::setFontDirectory(dataDir);
  setUpChartLayout();
  platform::graphDefaults();
  chartState.mapOnly = true;
  computeCoastPositions();
  resetMapSettings();
  addPlaces(MapFeature::ports);
  addPlaces(MapFeature::ocean);
  addPlaces(MapFeature::places);
  astro::fixAvailable = true;
  fix::sightCount = 3;
  const double azimuths[3] = {30, 150, 270};
  for (int k = 1; k <= 3; ++k) {
    fix::Sights[k].Zn = azimuths[k - 1];
    fix::Sights[k].intercept = 5 * k;
    fix::Sights[k].bodyName = "Star";
  }
  for (auto _ : state) {
    drawWorldMap();
    benchmark::DoNotOptimize(platform::graphSurface().pixels[100][100]);
  }
  releaseMapTables();
}
BENCHMARK(BM_FullMapRedraw)->Unit(benchmark::kMillisecond);

} // namespace
