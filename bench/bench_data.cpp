#include "bench_data.hpp"

#include <string>

#include "data_writer.hpp"
#include "shell/data_loading.hpp"

namespace benchdata {

void loadSkyData() {
  static const bool loaded = datawriter::loadSkyData(std::string(KORVANIX_SOURCE_DIR) + "/data/") &&
                             shell::readEphemerisFile(std::string(KORVANIX_SOURCE_DIR) + "/data/EPHEM.BIN").empty();
  (void)loaded;
}

} // namespace benchdata
