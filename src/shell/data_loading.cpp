#include "shell/data_loading.hpp"

#include "astro/ephemeris_tables.hpp"

#include "console/keyboard.hpp"
#include "platform/data_search.hpp"
#include "platform/typed_file.hpp"

namespace shell {

void loadRecords(const std::string& fileName, const std::string& path, int recordSize, long count, long capacity,
                 const char* countName, uint8_t* block) {
  if (count > capacity) {
    console::fatalFault("GASH.BIN error : " + std::string(countName) + " asks for " + std::to_string(count) +
                        " records of " + fileName + ", more than the " + std::to_string(capacity) +
                        " it can hold");
  }
  const platform::RecordRead read = platform::readRecords(path, recordSize, count < 0 ? 0 : count, block);
  if (!read.opened) {
    if (read.missing) console::fatalFault("Cannot open " + fileName + ": not found in " + platform::dataSearchDescription());
    console::fatalFault(path + " " + read.problem);
  }
  if (count > 0 && read.recordsRead < count) {
    console::fatalFault(path + " is too short: " + std::to_string(count) + " records of " +
                        std::to_string(recordSize) + " bytes are needed (" + countName + " in GASH.BIN), it holds " +
                        std::to_string(read.recordsInFile));
  }
}

std::string readEphemerisFile(const std::string& path) {
  static uint8_t image[1 << 20]; // EPHEM.BIN is a quarter of this
  std::string problem;
  std::size_t size = 0;
  astro::markEphemerisTablesLoaded(false);
  if (!platform::readFileInto(path, image, sizeof image, size, &problem)) return problem.empty() ? "not found" : problem;
  problem = astro::decodeEphemerisTables(image, size, astro::ephemerisTables);
  astro::markEphemerisTablesLoaded(problem.empty());
  return problem;
}

} // namespace shell
