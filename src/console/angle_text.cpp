#include "console/angle_text.hpp"

#include <cmath>

#include "console/output_stream.hpp"
#include "console/text_builders.hpp"

namespace console {

namespace {

constexpr char degreeSign = '\xF8';
constexpr char plusMinusSign = '\xF1';
constexpr double pi = 3.14159265358979323846;
// The value that marks a standard error that could not be estimated.
constexpr double missingError = 9999;

const char* rangeProblem(double value, int type) {
  switch (type) {
  case 0: case 3: case 6: case 8: case 15:
    return value > -180 && value <= 180 ? nullptr : "Angle > 180 or <= -180";
  case 1: case 4: case 9:
    return value >= 0 && value < 360 ? nullptr : "Angle < 0 or >= 360";
  case 2: case 7: case 14:
    return value >= -90 && value <= 90 ? nullptr : "Angle > 90 or < -90";
  case 10:
    return value >= -2 && value <= 2 ? nullptr : "Angle > 2 degress";
  case 11:
    return value >= 0 ? nullptr : "err < 0";
  case 12:
    return value >= 0 && value <= 90 ? nullptr : "Angle < 0 or > 90";
  default: // 5 and 13 take any value
    return nullptr;
  }
}

// Degrees and tenths of a minute: "ddd° mm.t' ", minutes below 10 with a blank.
std::string degreesAndTenths(double a) {
  double d = std::trunc(a);
  long long tenths = std::llround((a - d) * 600);
  if (tenths == 600) {
    d += 1;
    tenths = 0;
  }
  return integerText(static_cast<long long>(d), 3) + degreeSign + " " + integerText(tenths / 10, 2) + "." +
         integerText(tenths % 10, 1) + "' ";
}

// Whole degrees and whole minutes, the minutes carried into the degrees at 60.
void degreesAndMinutes(double a, long long& degrees, long long& minutes) {
  double d = std::trunc(a);
  minutes = std::llround((a - d) * 60);
  if (minutes == 60) {
    d += 1;
    minutes = 0;
  }
  degrees = static_cast<long long>(d);
}

} // namespace

std::string anglestr(double value, int type) {
  if (type < 0 || type > 31) return "Angle type queryerr";
  if (type >= 16) {
    value = value * 180 / pi;
    type -= 16;
  }
  if (const char* problem = rangeProblem(value, type)) return problem;

  // An angle of the 0..360 circle that rounds up to 360 is shown as 0, as it is.
  if (type == 1 && std::llround(value * 600) >= 360 * 600) value = 0;
  if (type == 4 && std::llround(value * 10) >= 3600) value = 0;
  if (type == 9 && std::llround(value) >= 360) value = 0;

  const bool negative = value < 0;
  const double a = std::fabs(value);
  const std::string sign = negative ? " -" : " +";
  long long degrees = 0;
  long long minutes = 0;

  switch (type) {
  case 0: return (negative ? " -" : "  ") + degreesAndTenths(a) + " ";
  case 1: return "  " + degreesAndTenths(a) + " ";
  case 2: return "  " + degreesAndTenths(a) + (negative ? "S" : "N");
  case 3: return "  " + degreesAndTenths(a) + (negative ? "W" : "E");
  case 4: return fixedText(a, 5, 1) + degreeSign;
  case 5: return (negative ? " -" : "  ") + fixedText(a, 16, 12) + degreeSign;
  case 6: return sign + integerText(std::llround(a), 3) + degreeSign + "  ";
  case 7: return integerText(std::llround(a), 2) + degreeSign + (negative ? " S" : " N");
  case 8: return integerText(std::llround(a), 3) + degreeSign + (negative ? " W" : " E");
  case 9: return fixedText(a, 3, 0) + degreeSign;
  case 10: return sign + fixedText(a * 60, 5, 1) + "'";
  case 11:
    if (a == missingError) return std::string("  ") + plusMinusSign + "  ???";
    if (a > 99) return std::string("  ") + plusMinusSign + " " + fixedText(a / 60, 4, 1) + degreeSign;
    return std::string("  ") + plusMinusSign + " " + fixedText(a, 4, 1) + "'";
  case 12:
    degreesAndMinutes(a, degrees, minutes);
    return " " + integerText(degrees, 2) + degreeSign + " " + integerText(minutes, 2) + "'";
  case 13: return sign + fixedText(a * 3600, 5, 1) + "\"";
  case 14:
  case 15:
    degreesAndMinutes(a, degrees, minutes);
    return integerText(degrees, 3) + degreeSign + " " + integerText(minutes, 2) + " " +
           (type == 14 ? (negative ? "S" : "N") : (negative ? "W" : "E"));
  }
  return {};
}

std::string timestr(double value, int type) {
  if (value < 0) return " Negative time ";
  if (value >= 1 && type != 4) return " Time > 24 hours";

  double days = std::trunc(value);
  const double hours = (value - days) * 24;
  long long h = type == 2 ? std::llround(hours) : static_cast<long long>(hours);
  const double minutes = (hours - static_cast<double>(h)) * 60;
  long long m = static_cast<long long>(minutes);
  if (type == 1 || type == 3) {
    // Whole minutes from the time to the millisecond, half a minute and up rounding up: a
    // time read back from a file rounds as the one it was written from.
    const long long totalMinutes = (std::llround((value - days) * 86400000.0) + 30000) / 60000;
    h = totalMinutes / 60;
    m = totalMinutes % 60;
  }
  const double seconds = (minutes - static_cast<double>(m)) * 60;

  std::string text;
  switch (type) {
  case 0: {
    long long s = std::llround(seconds);
    if (s == 60) {
      s = 0;
      ++m;
      if (m == 60) {
        m = 0;
        ++h;
      }
    }
    // Hour 24 is left as it is: 0.999999 of a day reads 24:00:00.
    text = integerText(h, 2) + ":" + integerText(m, 2) + ":" + integerText(s, 2);
    break;
  }
  case 2: text = integerText(h, 2); break;
  case 1:
  case 3:
  case 4:
    if (m == 60) {
      m = 0;
      ++h;
      if (type == 4 && h == 24) {
        h = 0;
        days += 1;
      }
    }
    if (type == 1) return integerText(h, 2) + " hr " + integerText(m, 2) + " min";
    if (type == 4)
      return fixedText(days, 2, 0) + "d " + integerText(h, 2) + "h " + integerText(m, 2) + "m ";
    text = integerText(h, 2) + ":" + integerText(m, 2);
    break;
  default:
    putLine("timestr failed1\a");
    return {};
  }
  for (char& c : text)
    if (c == ' ') c = '0';
  return text;
}

namespace {

// Days from 1970 January 1 of a Gregorian date, for any year.
long long civilDayCount(long long year, int month, int day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

} // namespace

std::string weekdayText(const astro::CalDate& date) {
  long long julianDay = 0;
  if (date.century == 20 || date.century == 21) {
    julianDay = static_cast<long long>(astro::dayNumber(date, 0) + 2451545);
  } else {
    // The day count of the calendar stops the program outside 1900-2099; a date
    // record that was never filled in must still print.
    const int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    julianDay = civilDayCount(astro::fullYear(date), month, date.day) + 2440587;
  }
  long long index = (julianDay + 2) % 7;
  if (index < 0) index += 7;
  return astro::weekdayNames[index];
}

std::string dateText(const astro::CalDate& date) {
  std::string digits = integerText(date.day, 2) + "/" + integerText(date.month, 2) + "/" +
                       integerText(static_cast<int>(date.century) - 1, 2) + integerText(date.yearOfCentury, 2);
  if (digits.size() > 10) digits.resize(10);
  for (char& c : digits)
    if (c == ' ') c = '0';
  // The twentieth century is written with two-digit years.
  if (date.century == 20 || date.century == 0) digits.erase(6, 2);
  return weekdayText(date) + " " + digits;
}

std::string jdText(double dayNumber) { return fixedText(dayNumber + 2451545, 19, 8); }

std::string dayTimeText(double dayNumber, int type) {
  astro::CalDate date;
  double fraction = 0;
  astro::dateOfDayNumber(dayNumber, date, fraction);
  return timestr(fraction, type);
}

std::string dayDateText(double dayNumber) {
  astro::CalDate date;
  double fraction = 0;
  astro::dateOfDayNumber(dayNumber, date, fraction);
  return dateText(date);
}

} // namespace console
