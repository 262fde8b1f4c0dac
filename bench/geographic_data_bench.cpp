// What the geographic data adds to start-up: the six committed files (ports, ocean
// features, countries, cities and both coast files) read into their blocks with the
// counts of the committed GASH.BIN, as loading them all does.
#include <benchmark/benchmark.h>

#include <string>

#include "charts/geographic_data.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

namespace {

void BM_LoadAllGeographicFiles(benchmark::State& state) {
  const std::string dir = std::string(KORVANIX_SOURCE_DIR) + "/data/";
  std::string text;
  shell::Configuration c;
  if (!platform::readTextFile(dir + "GASH.BIN", text) || shell::parseConfiguration(text, c).status != shell::ConfigStatus::ok) {
    state.SkipWithError("no committed GASH.BIN");
    return;
  }
  struct File {
    const char* name;
    int recordSize;
    long count, capacity;
    uint8_t* block;
  };
  using namespace charts;
  const File files[] = {
      {"PORT.BIN", placeRecordSize, c.portCount, portCapacity, geography.ports},
      {"OCEAN.BIN", placeRecordSize, c.oceanCount, oceanCapacity, geography.ocean},
      {"COUNTRY.BIN", placeRecordSize, c.countryCount, countryCapacity, geography.countries},
      {"CITY.BIN", placeRecordSize, c.cityCount, cityCapacity, geography.cities},
      {"COAST1.BIN", coastRecordSize, c.coast1Count, coast1Capacity, geography.coast},
      {"COAST2.BIN", coastRecordSize, c.coast2Count, coast2Capacity, geography.coast},
  };
  for (auto _ : state) {
    for (const File& f : files)
      shell::loadRecords(f.name, dir + f.name, f.recordSize, f.count, f.capacity, f.name, f.block);
    benchmark::DoNotOptimize(geography.coast[0]);
  }
}
BENCHMARK(BM_LoadAllGeographicFiles)->Unit(benchmark::kMillisecond);

} // namespace
