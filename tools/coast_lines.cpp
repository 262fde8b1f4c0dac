/*
 * Splits land rings into coast lines and thins them to a record budget. coastLines drops rings
 * below the area limit or under three points. It keeps each uncut ring whole as a closed line and
 * breaks each cut ring into open runs between cut edges. coastRecords counts what a file of those
 * lines takes. simplifyCoast keeps both ends of every line, then keeps adding the interior point
 * farthest from its stretch, taken from one queue for all lines, until the budget is spent;
 * Stretch, stretch and split carry that queue.
 */
#include "coast_lines.hpp"

#include <cmath>
#include <queue>
#include <tuple>

namespace geodata {

std::vector<CoastLine> coastLines(const Land& land, double minAreaKm2) {
  std::vector<CoastLine> lines;
  for (const Polyline& ring : land.rings) {
    const double area = ringAreaKm2(ring);
    if (area < minAreaKm2 || ring.size() < 3) continue;
    const std::size_t n = ring.size();
    // firstCut is the first index whose edge to the next point (wrapping at the end) is a cut; the
    // value n means no edge of the ring is cut.
    std::size_t firstCut = n;
    for (std::size_t i = 0; i < n && firstCut == n; ++i)
      if (isCutEdge(ring[i], ring[(i + 1) % n])) firstCut = i;
    if (firstCut == n) {
      // With no cut the ring stays whole, and pushing its front again closes it, so a ring of 4
      // points becomes a line of 5.
      CoastLine line{ring, true, area};
      line.points.push_back(ring.front());
      lines.push_back(line);
      continue;
    }
    // Walk once round from just after a cut, starting a new line after every cut.
    CoastLine open{{}, false, area};
    // The walk visits firstCut last, and that point's outgoing edge is cut, so the final run is
    // always pushed or dropped here. A run of one point, which lies between two adjacent cuts, is
    // dropped.
    for (std::size_t k = 1; k <= n; ++k) {
      const std::size_t i = (firstCut + k) % n;
      open.points.push_back(ring[i]);
      if (isCutEdge(ring[i], ring[(i + 1) % n])) {
        if (open.points.size() >= 2) lines.push_back(open);
        open.points.clear();
      }
    }
  }
  return lines;
}

int coastRecords(const std::vector<Polyline>& lines) {
  int records = 0;
  for (const Polyline& line : lines) records += static_cast<int>(line.size());
  // Each point is a record, with one break between each pair of neighbouring lines: lines of 5 and
  // 3 points need 8 + 1 = 9 records, and no lines need 0.
  return lines.empty() ? 0 : records + static_cast<int>(lines.size()) - 1;
}

namespace {

// A stretch between two kept points, with the point of it farthest from their arc.
struct Stretch {
  double distance;
  int line, from, to, farthest;
  bool operator<(const Stretch& o) const {
    // Deterministic order: farther first, then the earlier line and point.
    return std::tie(distance, o.line, o.from) < std::tie(o.distance, line, from);
  }
};

Stretch stretch(const Polyline& points, int line, int from, int to) {
  // When to is from + 1 there is no interior point, so distance and farthest stay -1, and callers
  // drop such stretches rather than queue them.
  Stretch s{-1, line, from, to, -1};
  for (int k = from + 1; k < to; ++k) {
    const double d = arcDistance(points[static_cast<std::size_t>(k)].v, points[static_cast<std::size_t>(from)].v,
                                 points[static_cast<std::size_t>(to)].v);
    if (d > s.distance) {
      s.distance = d;
      s.farthest = k;
    }
  }
  return s;
}

void split(const std::vector<CoastLine>& lines, std::vector<std::vector<bool>>& kept,
           std::priority_queue<Stretch>& queue, const Stretch& s) {
  const Polyline& points = lines[static_cast<std::size_t>(s.line)].points;
  kept[static_cast<std::size_t>(s.line)][static_cast<std::size_t>(s.farthest)] = true;
  for (const Stretch& part : {stretch(points, s.line, s.from, s.farthest), stretch(points, s.line, s.farthest, s.to)})
    if (part.farthest >= 0) queue.push(part);
}

} // namespace

std::vector<Polyline> simplifyCoast(const std::vector<CoastLine>& lines, int records) {
  std::vector<std::vector<bool>> kept(lines.size());
  std::priority_queue<Stretch> world;
  // Records already spent: one break between each pair of lines, plus the two ends of each line
  // added below. For 3 lines that starts at 2 and reaches 2 + 6 = 8.
  int used = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Polyline& points = lines[l].points;
    const int last = static_cast<int>(points.size()) - 1;
    kept[l].assign(points.size(), false);
    kept[l][0] = kept[l][static_cast<std::size_t>(last)] = true;
    used += 2;
    // A closed line starts as its first point twice: its first two splits give it the
    // three corners without which it would not enclose anything.
    std::priority_queue<Stretch> own;
    own.push(stretch(points, static_cast<int>(l), 0, last));
    // These corner splits are taken whatever `records` is, so `used` can end above the budget.
    for (int corner = 0; lines[l].closed && corner < 2 && !own.empty(); ++corner) {
      const Stretch s = own.top();
      own.pop();
      if (s.farthest < 0) break;
      split(lines, kept, own, s);
      ++used;
    }
    while (!own.empty()) {
      if (own.top().farthest >= 0) world.push(own.top());
      own.pop();
    }
  }
  // Every split from here on takes the farthest point across all lines, until the budget is met or
  // no stretch has an interior point left.
  while (used < records && !world.empty()) {
    const Stretch s = world.top();
    world.pop();
    split(lines, kept, world, s);
    ++used;
  }
  std::vector<Polyline> result;
  // The result has one polyline per input line, in input order, with the kept points in their
  // original order.
  for (std::size_t l = 0; l < lines.size(); ++l) {
    Polyline line;
    for (std::size_t k = 0; k < lines[l].points.size(); ++k)
      if (kept[l][k]) line.push_back(lines[l].points[k]);
    result.push_back(line);
  }
  return result;
}

} // namespace geodata
