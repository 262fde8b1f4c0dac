#include "bench_data.hpp"

#include <string>

#include "astro/almanac_constants.hpp"
#include "astro/catalogue_blocks.hpp"
#include "astro/catalogue_records.hpp"
#include "platform/typed_file.hpp"
#include "shell/configuration.hpp"
#include "shell/data_loading.hpp"

namespace benchdata {

void loadSkyData() {
  static const bool loaded = [] {
    const std::string dir = std::string(KORVANIX_SOURCE_DIR) + "/data/";
    std::string text;
    if (!platform::readTextFile(dir + "GASH.BIN", text)) return false;
    shell::parseConfiguration(text, shell::config);
    const shell::Configuration& c = shell::config;
    astro::constants = shell::almanacConstantsOf(c);
    using shell::loadRecords;
    astro::CatalogueBlocks& b = astro::catalogue;
    loadRecords("ALMANAC.BIN", dir + "ALMANAC.BIN", astro::almanacRecordSize, astro::almanacCapacity,
                astro::almanacCapacity, "the body catalogue", b.almanac);
    loadRecords("PLANET.BIN", dir + "PLANET.BIN", astro::planetRecordSize, 2L * c.planetCount, astro::planetCapacity,
                "planetCount", b.planet);
    loadRecords("CONSTEL.BIN", dir + "CONSTEL.BIN", astro::constelRecordSize, astro::constelCapacity,
                astro::constelCapacity, "the constellation table", b.constel);
    loadRecords("STAR.BIN", dir + "STAR.BIN", astro::starRecordSize, c.starCount + 10L, astro::starCapacity,
                "starCount", b.star);
    loadRecords("NOTEPAD.BIN", dir + "NOTEPAD.BIN", astro::notepadRecordSize, c.notepadCount + 1L,
                astro::notepadCapacity, "notepadCount", b.notepad);
    loadRecords("NOTE.BIN", dir + "NOTE.BIN", astro::noteRecordSize, c.noteCount + 1L, astro::noteCapacity,
                "noteCount", b.note);
    loadRecords("METEOR.BIN", dir + "METEOR.BIN", astro::meteorRecordSize, c.meteorCount, astro::meteorCapacity,
                "meteorCount", b.meteor);
    loadRecords("STARLINE.BIN", dir + "STARLINE.BIN", astro::starLineRecordSize, c.starLineCount,
                astro::starLineCapacity, "starLineCount", b.starLine);
    astro::decodeCatalogues();
    return true;
  }();
  (void)loaded;
}

} // namespace benchdata
