#include "bench_data.hpp"

#include <string>

#include "data_writer.hpp"
#include "fix/sight_reduction.hpp"
#include "shell/data_loading.hpp"

namespace benchdata {

void loadSkyData() {
  static const bool loaded = datawriter::loadSkyData(std::string(KORVANIX_SOURCE_DIR) + "/data/") &&
                             shell::readEphemerisFile(std::string(KORVANIX_SOURCE_DIR) + "/data/EPHEM.BIN").empty();
  (void)loaded;
}

void startDuskFix() {
  fix::FixData& f = fix::fixData;
  f = fix::FixData{};
  f.fixDate = astro::calDateOf(2026, 3, 11);
  f.fixTime = (19 + 40.0 / 60) / 24;
  f.DRLat = 36.25;
  f.DRLong = -14.5;
  f.iterate = true;
  fix::sightCount = 0;
}

bool addSightAboveTenDegrees(fix::Sight s) {
  const fix::FixData& f = fix::fixData;
  fix::calcAltAz(s, f.DRLat + 0.3, f.DRLong + 0.4);
  if (s.Hc < 10 || fix::sightCount >= fix::maxSights) return false;
  const int k = ++fix::sightCount;
  s.obsNo = static_cast<int16_t>(k);
  s.Ho = s.Hc;
  fix::Sights[k] = s;
  return true;
}

} // namespace benchdata
