// The tuning constants of the catalogues, set once at start from the configuration.
#pragma once
#include <cstdint>

namespace astro {

struct AlmanacConstants {
  double almanacEpoch = 2451545.0; // Julian date the almanac angle is counted from
  double almanacRate = 0;          // degrees a day
  double almanacOffset = 0;        // degrees
  double catalogueEpoch = 2451545.0;
  int starCount = 0;
  int planetCount = 0;
  int meteorCount = 0;
  int starLimits[8] = {}; // catalogue records down to magnitude 1, 1.5, 2, 2.5, 3, 3.5, 4, 5
  int starLineShort = 0, starLineCount = 0; // figure-line entries: the basic set, all
};

extern AlmanacConstants constants;

} // namespace astro
