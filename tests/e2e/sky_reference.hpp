// Where the bodies really stand in a navigator's sky, from ERFA and the catalogue
// sources alone, never from the program's own formulas or data files: the altitude a
// sextant would show over a sea horizon, so that tests can type sights no one made up.
#pragma once
#include <string>

namespace e2e::sky {

struct Place {
  double latitude = 0, longitude = 0; // degrees, north and east positive
};

// A moment in UTC.
struct Instant {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

struct Atmosphere {
  double celsius = 10;
  double millibars = 1010;
};

// A body as the observer sees it: the centre's altitude in the real air (refraction
// included, seen from the observer's place on the ground, not the Earth's centre) and
// its azimuth; the semidiameter as it appears from there.
struct Seen {
  double altitude = 0;     // degrees
  double azimuth = 0;      // degrees, clockwise from north
  double semidiameter = 0; // degrees
};

// The navigational stars by their number 1 to 57, from the Hipparcos places and proper
// motions of data/src/navstars.txt.
Seen navigationalStar(int number, const Place& place, const Instant& when, const Atmosphere& air);
Seen sun(const Place& place, const Instant& when, const Atmosphere& air);
Seen moon(const Place& place, const Instant& when, const Atmosphere& air);
enum class Planet { venus = 2, mars = 4, jupiter = 5, saturn = 6 };
Seen planet(Planet body, const Place& place, const Instant& when, const Atmosphere& air);

// A body whose apparent geocentric place (true equator and equinox of date, AU) another
// reference gives, seen from the place: diurnal parallax, refraction and semidiameter.
Seen seenFromThePlace(const double geocentric[3], double radiusKm, const Place& place, const Instant& when,
                      const Atmosphere& air);

std::string navigationalStarName(int number);
double navigationalStarMagnitude(int number);

// The same instant `minutes` later (or earlier), for running a ship along its track.
Instant later(const Instant& when, double minutes);
// The ship's place after `miles` nautical miles on `course` degrees true, along the
// rhumb line.
Place sailed(const Place& from, double course, double miles);

} // namespace e2e::sky
