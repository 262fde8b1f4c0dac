// The committed sky data read as start-up reads it, once per benchmark run.
#pragma once

namespace benchdata {

// GASH.BIN and the catalogue files: almanac, planets, stars, constellations, notes,
// meteors and figure lines; the catalogue constants set from the configuration.
void loadSkyData();

} // namespace benchdata
