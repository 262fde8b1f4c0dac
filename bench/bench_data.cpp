#include "bench_data.hpp"

#include <string>

#include "data_writer.hpp"

namespace benchdata {

void loadSkyData() {
  static const bool loaded = datawriter::loadSkyData(std::string(KORVANIX_SOURCE_DIR) + "/data/");
  (void)loaded;
}

} // namespace benchdata
