#include "fix/check_ephemeris.hpp"

#include <cmath>

#include "astro/ephemeris.hpp"
#include "astro/angles.hpp"
#include "astro/planets.hpp"
#include "astro/sun_moon.hpp"
#include "console/output_routing.hpp"
#include "console/output_stream.hpp"
#include "fix/detail_prompts.hpp"
#include "fix/fix_state.hpp"
#include "fix/sight_entry.hpp"
#include "fix/sight_reduction.hpp"
#include "reports/fix_reports.hpp"
#include "reports/sun_twilight.hpp"
#include "shell/universal_time.hpp"

namespace fix {

void checkEphemeris() {
  clearSight(0);
  Sight& s = Sights[0];
  console::putLine();
  shell::todayUT(s.obsDate);
  askDate(s.obsDate);
  askTimeNow(s.obsTime);
  chooseBody(s);
  astro::almanacCheck = true;
  getEphemeris(s);
  astro::almanacCheck = false;
  reports::ephemerisReport(s);
  console::chooseOutput();
  if (!console::outputIsScreen) reports::ephemerisReport(s);
  console::endOutput();
}

void sunDirection() {
  askPosition(CurLat, CurLong);
  astro::CalDate date;
  double time = 0;
  shell::todayUT(date);
  askDate(date);
  askTimeNow(time);
  double gha = 0, dec = 0;
  astro::sunHourAngle(astro::dayNumber(date, time), gha, dec);
  const double phi = astro::radians(CurLat);
  const double lha = astro::radians(CurLong) + gha;
  const double azimuth = astro::arcTan2(-std::cos(dec) * std::sin(lha),
                                        std::cos(phi) * std::sin(dec) - std::sin(phi) * std::cos(dec) * std::cos(lha)) *
                         180 / astro::pi;
  console::putLine();
  reports::sunDirectionReport(CurLat, CurLong, date, time, azimuth);
  console::chooseOutput();
  if (!console::outputIsScreen) reports::sunDirectionReport(CurLat, CurLong, date, time, azimuth);
  console::endOutput();
}

} // namespace fix
