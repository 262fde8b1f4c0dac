// Public facts typed in for the sky data: solar-system bodies, the meteor showers of the
// working list, the notes shown by the sky view, and the osculating elements of the
// minor planets.
#pragma once

namespace skyfacts {

// The place and motion of Rigil Kentaurus for the precise ephemeris: the pair A and B seen
// as one star, at the pair's centre (swe-basic-data sefstars.txt, CC0), rather than the
// A component the catalogue tables carry (its orbit about B takes it 10" from a straight
// path over a century). J2000, ICRS: RA and dec in degrees, motions in mas a year (RA
// times cos dec), parallax in mas, radial velocity in km/s.
struct StarPlace {
  int code;
  double ra, dec, pmRaCosDec, pmDec, parallax, radialVelocity;
};
constexpr StarPlace rigilKentaurusPair = {48, (14 + 39 / 60.0 + 36.204 / 3600) * 15, -(60 + 50 / 60.0 + 8.23 / 3600),
                                          -3608, 686, 742, -22.3};

struct Body {
  int code;
  const char* name;
  int magnitude; // x 100
};

// Codes 1 to 10 and the further orbiting bodies from 70.
constexpr Body bodies[] = {
    {1, "Sun", -2674},   {2, "Moon", -1270},  {3, "Mercury", -40}, {4, "Venus", -440},
    {5, "Mars", -100},   {6, "Jupiter", -240}, {7, "Saturn", 50},  {8, "Uranus", 570},
    {9, "Neptune", 780}, {10, "Pluto", 1440}, {70, "Ceres", 770}, {71, "Vesta", 600},
};

struct Shower {
  int firstDay, firstMonth, lastDay, lastMonth;
  double raDeg, decDeg; // radiant at the maximum
  const char* name;     // at most 12 characters
};

// The major showers; the Quadrantids, which begin in late December, are given from
// 1 January because both dates are taken in one year.
constexpr Shower showers[] = {
    {1, 1, 12, 1, 230, 49, "Quadrantids"},  {14, 4, 30, 4, 271, 34, "Lyrids"},
    {19, 4, 28, 5, 338, -1, "Eta Aquarids"}, {3, 7, 15, 8, 307, -10, "Alpha Capric"},
    {12, 7, 23, 8, 340, -16, "S Delta Aqr"}, {17, 7, 24, 8, 48, 58, "Perseids"},
    {6, 10, 10, 10, 262, 54, "Draconids"},   {2, 10, 7, 11, 95, 16, "Orionids"},
    {10, 9, 20, 11, 32, 9, "S Taurids"},     {20, 10, 10, 12, 58, 22, "N Taurids"},
    {6, 11, 30, 11, 152, 22, "Leonids"},     {4, 12, 20, 12, 112, 33, "Geminids"},
    {17, 12, 26, 12, 217, 76, "Ursids"},
};

struct Note {
  const char* body; // the almanac or catalogue name it belongs to
  const char* lines[3]; // at most 20 characters each
};

constexpr Note notes[] = {
    {"Polaris", {"Pointers Dubhe and", "Merak of the Plough", "lead to Polaris"}},
    {"Sigma Octantis", {"Faint: find the pole", "from Crux and the", "Magellanic Clouds"}},
    {"Sirius", {"Brightest star.", "Orion's belt points", "down-left to it"}},
    {"Canopus", {"Second brightest;", "far south, below", "Sirius"}},
    {"Arcturus", {"Follow the arc of", "the Plough's handle", "to Arcturus"}},
    {"Vega", {"Bright blue-white,", "a corner of the", "Summer Triangle"}},
    {"Capella", {"Yellow, high in the", "north in winter", "evenings"}},
    {"Rigel", {"Blue foot of Orion,", "opposite Betelgeuse", "across the belt"}},
    {"Procyon", {"With Sirius and", "Betelgeuse: the", "Winter Triangle"}},
    {"Achernar", {"End of the river", "Eridanus; far south", ""}},
    {"Betelgeuse", {"Red shoulder of", "Orion; variable", ""}},
    {"Altair", {"Between two fainter", "stars; a corner of", "the Summer Triangle"}},
    {"Aldebaran", {"Red eye of Taurus,", "near the Hyades V", ""}},
    {"Antares", {"Red heart of the", "Scorpion", ""}},
    {"Spica", {"Follow the arc to", "Arcturus, then", "speed on to Spica"}},
    {"Fomalhaut", {"Lone bright star of", "the southern autumn", "sky"}},
    {"Deneb", {"Tail of the Swan,", "top of the Northern", "Cross"}},
    {"Acrux", {"Foot of the Southern", "Cross; its long axis", "points to the pole"}},
    {"Venus", {"Brightest planet;", "never far from the", "Sun: dawn or dusk"}},
    {"Mars", {"Reddish; brightest", "near opposition", ""}},
    {"Jupiter", {"Bright and steady,", "moves slowly along", "the ecliptic"}},
    {"Saturn", {"Yellowish, steady;", "the slowest of the", "bright planets"}},
    {"Mercury", {"Low in the twilight", "near the Sun; seldom", "seen"}},
};

// Osculating heliocentric elements (ecliptic and equinox J2000), degrees and AU.
struct MinorPlanet {
  const char* name;
  double epochJd, a, e, i, node, argPeri, meanAnomaly;
};

constexpr MinorPlanet minorPlanets[] = {
    {"Ceres", 2460200.5, 2.7666, 0.07863, 10.5868, 80.2550, 73.4239, 60.0781},
    {"Vesta", 2460200.5, 2.3615, 0.08857, 7.1441, 103.7057, 151.5357, 26.8000},
};

} // namespace skyfacts
