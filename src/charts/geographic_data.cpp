#include "charts/geographic_data.hpp"

#include <string>

#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "platform/data_search.hpp"
#include "platform/text_screen.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

namespace charts {

GeographicBlocks geography{};
bool portsLoaded = false, oceanLoaded = false, placesLoaded = false;
int coastCount = 0;

namespace {

void textAt(int row, const std::string& text) {
  platform::gotoXY(10, row);
  console::put(text);
}

bool askAt(int row, const char* question) {
  textAt(row, question);
  return !console::askNo();
}

// A count of 0 or less reads nothing, and then the file need not be there.
void loadPlaces(const char* fileName, int recordSize, long count, long capacity, const char* countName,
                uint8_t* block) {
  if (count <= 0) return;
  shell::loadRecords(fileName, platform::dataPath(fileName), recordSize, count, capacity, countName, block);
}

} // namespace

void loadGeographicData() {
  const shell::Configuration& c = shell::config;
  if (askAt(14, "Read Port data ?            ")) {
    portsLoaded = true;
    textAt(14, "    Reading Port data              ");
    loadPlaces("PORT.BIN", placeRecordSize, c.portCount, portCapacity, "portCount", geography.ports);
  }
  if (askAt(15, "Read Ocean data ?           ")) {
    oceanLoaded = true;
    textAt(15, "    Reading Ocean Data              ");
    loadPlaces("OCEAN.BIN", placeRecordSize, c.oceanCount, oceanCapacity, "oceanCount", geography.ocean);
  }
  if (askAt(16, "Read Country & City data ?  ")) {
    placesLoaded = true;
    textAt(16, "    Reading Country Data              ");
    loadPlaces("COUNTRY.BIN", placeRecordSize, c.countryCount, countryCapacity, "countryCount", geography.countries);
    textAt(17, "    Reading City Data    ");
    loadPlaces("CITY.BIN", placeRecordSize, c.cityCount, cityCapacity, "cityCount", geography.cities);
  }
  const bool high = askAt(18, "Coastal resolution (High) : ");
  coastCount = high ? c.coast1Count : c.coast2Count;
  textAt(18, std::string("    Reading Coast Data      ") + (high ? "100 mile resolution" : "200 mile resolution"));
  // A high-resolution count small enough for the low-resolution table is read from that
  // file; a low-resolution count is always COAST2.BIN's, checked against its capacity.
  if (high && coastCount > coast2Capacity)
    loadPlaces("COAST1.BIN", coastRecordSize, coastCount, coast1Capacity, "coast1Count", geography.coast);
  else
    loadPlaces("COAST2.BIN", coastRecordSize, coastCount, coast2Capacity, high ? "coast1Count" : "coast2Count",
               geography.coast);
}

} // namespace charts
