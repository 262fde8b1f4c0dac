#include "fix/sextant_corrections.hpp"

#include <cmath>

#include "astro/angles.hpp"
#include "astro/catalogue_records.hpp"
#include "console/field_input.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "platform/text_screen.hpp"
#include "reports/fix_reports.hpp"

namespace fix {

namespace {
using astro::cosDeg;
using astro::sinDeg;

// An arc-minutes entry after its prompt; returns degrees.
double askArcMinutes(const std::string& text, const char* message, double minimum, double maximum) {
  double degrees = 0;
  console::promptText(text);
  console::enterArcMinutes(platform::whereX(), platform::whereY(), message, minimum, maximum, degrees);
  console::putLine();
  return degrees;
}
} // namespace

AltitudeCorrections altitudeCorrections(const ObsCorrections& c, double hs, double hp, double sd) {
  AltitudeCorrections a;
  a.dip = 0.0293 * std::sqrt(c.eyeHeight > 0 ? c.eyeHeight : 0);
  a.apparent = hs + c.indexError - a.dip;
  const double ha = a.apparent;
  if (ha > 15) {
    const double h = ha + 7.31 / (ha + 4.4);
    a.refraction = 0.00468 * c.pressure * cosDeg(h) / (sinDeg(h) * (c.airTemp + 273));
  } else {
    a.refraction = c.pressure * (0.1594 + 0.0196 * ha + 0.00002 * ha * ha) /
                   ((273 + c.airTemp) * (1 + 0.505 * ha + 0.0845 * ha * ha));
  }
  a.parallax = cosDeg(ha) * hp;
  a.observed = ha - a.refraction + a.parallax + sd;
  return a;
}

void correctAltitude(const ObsCorrections& conditions, Sight& sight) {
  const AltitudeCorrections a = altitudeCorrections(conditions, sight.Hs, sight.HP, sight.SD);
  sight.Ho = a.observed;
  reports::sextantReport(sight.Hs, conditions.indexError, a.dip, a.apparent, a.refraction, a.parallax, sight.SD,
                         sight.Ho);
}

void getMinorCorr(Sight& sight) {
  sight.HP = 0;
  sight.SD = 0;
  switch (sight.sightType) {
  case sunLowerLimb:
  case sunUpperLimb:
    sight.HP = 0.0024;
    sight.SD = askArcMinutes("Sun's semidiameter", "Solar semi-diameter +14..+17'", 14, 17);
    if (sight.sightType == sunUpperLimb) sight.SD = -sight.SD;
    break;
  case moonLowerLimb:
  case moonUpperLimb:
    sight.HP = askArcMinutes("Moon's horizontal parallax", "Lunar parallax +50..+65", 50, 65);
    sight.SD = 0.2724 * sight.HP;
    if (sight.sightType == moonUpperLimb) sight.SD = -sight.SD;
    break;
  case planetSight:
    if (sight.bodyCode == 4 || sight.bodyCode == 5)
      sight.HP = askArcMinutes(astro::almanac[sight.bodyCode].name + "'s horizontal parallax", "Planetary parallax +0..+2",
                               0, 2);
    break;
  case starSight:
  case circumpolarSight:
  case catalogueStarSight:
    break;
  default:
    console::putLine("Error in getMinorCorr");
    console::fatalFault("Error in getMinorCorr");
  }
}

} // namespace fix
