// Coast lines for the map from the Natural Earth land: which rings are drawn, and the
// points kept of them for a file of a given size.
#pragma once
#include <vector>

#include "geo_geometry.hpp"

namespace geodata {

struct CoastLine {
  Polyline points; // a closed line repeats its first point at the end
  bool closed = false;
  double areaKm2 = 0; // of the ring it comes from
};

// The rings of at least `minAreaKm2`, each as one closed line, or, where the source cut
// it along the 180th meridian or the South Pole, as the open lines between the cuts.
std::vector<CoastLine> coastLines(const Land& land, double minAreaKm2);

// Records a file needs for these lines: every point, and a break between two lines.
int coastRecords(const std::vector<Polyline>& lines);

// The lines with only the points that matter most, `records` records in all: a top-down
// Douglas-Peucker over the whole world at once, so that each point kept is the one
// farthest from the coast drawn so far. A closed line keeps at least three corners, an
// open line its two ends. Fewer records when the lines hold fewer points.
std::vector<Polyline> simplifyCoast(const std::vector<CoastLine>& lines, int records);

} // namespace geodata
