#include "support/committed_sky.hpp"

#include <swephexp.h>

#include <string>

#include "astro/catalogue_records.hpp"
#include "astro/ephemeris_tables.hpp"
#include "data_writer.hpp"
#include "shell/data_loading.hpp"

namespace testsupport {

void CommittedSkyTest::SetUpTestSuite() {
  savedConstants = astro::constants;
  savedConfig = shell::config;
  savedBlocks = std::make_unique<astro::CatalogueBlocks>(astro::catalogue);
  ASSERT_TRUE(datawriter::loadSkyData(std::string(KORVANIX_SOURCE_DIR) + "/data/"));
  ASSERT_EQ(shell::readEphemerisFile(std::string(KORVANIX_SOURCE_DIR) + "/data/EPHEM.BIN"), "");
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe")); // the independent reference
}

void CommittedSkyTest::TearDownTestSuite() {
  astro::markEphemerisTablesLoaded(false);
  astro::constants = savedConstants;
  shell::config = savedConfig;
  astro::catalogue = *savedBlocks;
  astro::decodeCatalogues();
}

} // namespace testsupport
