#include "console/field_input.hpp"

#include <cmath>
#include <cstdlib>

#include "console/date_check.hpp"
#include "console/keyboard.hpp"
#include "console/output_stream.hpp"
#include "console/text_builders.hpp"
#include "console/units.hpp"
#include "platform/cp437.hpp"
#include "platform/keyboard.hpp"
#include "platform/text_screen.hpp"

namespace console {

const KeySet digitKeys = keySetRange('0', '9');
const KeySet signKeys = keySetOf("+-");
const KeySet fieldEndKeys = keySetOf("\r ./:");

namespace {

const KeySet northSouth = keySetOf("NSns");
const KeySet eastWest = keySetOf("EWew");
const KeySet celsiusFahrenheit = keySetOf("CFcf");
const KeySet feetMetres = keySetOf("FMfm");
const KeySet kilometresMiles = keySetOf("KMkm");
const KeySet kphLetters = keySetOf("IMNPimnp");
const KeySet lengthLetters = keySetOf("KMNkmn");

const std::string degreeSign(1, static_cast<char>(platform::cp437Degree));

const char speedLimits[] = "Max speed 500 Knots, 550 mph, 900 kph";
const char distanceLimits[] = "Max dist 10000 nm, 18500 km, 11500 miles";
const char indexErrorLimits[] = "Index Error +/- 0..20 mins of arc";
const char heightLimits[] = "Height  0..100 m, 0..300 ft";
const std::string temperatureLimits = "Temperature -50..+55 " + degreeSign + "C, -55..130 " + degreeSign + "F";

// The last row scrolls the screen up one line and the field goes on the row above.
int fieldRow(int row) {
  if (row == platform::screenRows) {
    putLine();
    return row - 1;
  }
  return row;
}

void writeAt(int column, int row, std::string_view text) {
  platform::gotoXY(column, row);
  put(text);
}

void clearLineFrom(int column, int row) {
  platform::gotoXY(column, row);
  platform::clearToEndOfLine();
}

// The number a sub-field holds; only digits can be typed, so blanks around them and an
// offered "00.0" are all there is to read. An emptied field reads as 0.
double fieldValue(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::size_t end = text.find_last_not_of(' ');
  const std::string number = text.substr(start, end - start + 1);
  char* stop = nullptr;
  const double value = std::strtod(number.c_str(), &stop);
  return stop == number.c_str() ? 0 : value;
}

// Zero-padded whole numbers: 7 gives "07" in two places, "007" in three.
std::string zeroPadded(long value, int places) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < places) text.insert(0, static_cast<std::size_t>(places) - text.size(), '0');
  return text;
}

bool isDigit(uint8_t key) { return key >= '0' && key <= '9'; }

// `refusal` is the field's error line, shown for a key the sub-field does not take.
uint8_t edit(std::string& text, int maxLen, int column, int row, const KeySet& allowed, const KeySet& terminators,
             std::string_view refusal) {
  uint8_t last = 0;
  editLine(text, static_cast<uint8_t>(maxLen), static_cast<uint8_t>(column), static_cast<uint8_t>(row), allowed,
           terminators, last, refusal);
  return last;
}

uint8_t editNumber(std::string& text, int maxLen, int column, int row, std::string_view refusal) {
  return edit(text, maxLen, column, row, digitKeys, fieldEndKeys, refusal);
}

// Edits a whole-number sub-field until its value is within [low, high].
long editChecked(std::string& text, int maxLen, int column, int row, long low, long high, std::string_view message,
                 uint8_t& last) {
  for (;;) {
    last = editNumber(text, maxLen, column, row, message);
    const double value = fieldValue(text);
    if (value >= low && value <= high) return static_cast<long>(value);
    showError(message);
  }
}

// A decimal fraction typed after a full stop: "0000" offered at `column`, its digits read
// as "0." followed by them, and shown padded with zeros to four places.
double editDecimalFraction(int column, int row, std::string_view refusal) {
  std::string digits = "0000";
  editNumber(digits, 4, column, row, refusal);
  std::string trimmed;
  for (char c : digits)
    if (c != ' ') trimmed += c;
  const double fraction = fieldValue("0." + trimmed);
  while (trimmed.size() < 4) trimmed += '0';
  writeAt(column, row, trimmed);
  return fraction;
}

// One tenths digit after a full stop; with `digitEnds` the first digit typed ends it.
// Returns the digit, or -1 when the navigator ended it without one.
int editTenths(int column, int row, bool digitEnds, std::string_view refusal) {
  std::string tenths = "0";
  const KeySet terminators = digitEnds ? fieldEndKeys | digitKeys : fieldEndKeys;
  const uint8_t last = edit(tenths, 1, column, row, digitKeys, terminators, refusal);
  if (digitEnds) {
    if (!isDigit(last)) return -1;
    writeAt(column, row, std::string(1, static_cast<char>(last)));
    return last - '0';
  }
  return static_cast<int>(fieldValue(tenths));
}

// Degrees and rounded minutes of an offered angle, the minutes carried into the degrees
// when they round to 60.
void offeredDegreesMinutes(double magnitude, long& degrees, long& minutes) {
  degrees = static_cast<long>(std::trunc(magnitude));
  minutes = std::lround((magnitude - degrees) * 60);
  if (minutes >= 60) {
    minutes -= 60;
    ++degrees;
  }
}

// The degrees of a latitude or longitude. A sign key sets the hemisphere letter (written
// at letterOffset) and the degrees are edited again.
struct HemisphereDegrees {
  int width;
  int letterOffset;
  char plusLetter, minusLetter;
  long limit;
  const char* message;
};

long editHemisphereDegrees(std::string& degreeText, int column, int row, const HemisphereDegrees& field,
                           char& hemisphere, uint8_t& last) {
  for (;;) {
    last = edit(degreeText, field.width, column, row, digitKeys, fieldEndKeys | signKeys, field.message);
    if (last == '+' || last == '-') {
      hemisphere = last == '+' ? field.plusLetter : field.minusLetter;
      writeAt(column + field.letterOffset, row, std::string(1, hemisphere));
      continue;
    }
    const long whole = static_cast<long>(fieldValue(degreeText));
    if (whole <= field.limit) return whole;
    showError(field.message);
  }
}

// The hemisphere letter: a typed letter of the set replaces it, a field-end key keeps it.
char editHemisphereLetter(int column, int row, char hemisphere, const KeySet& letters, std::string_view refusal) {
  std::string letter(1, hemisphere);
  const uint8_t last = edit(letter, 1, column, row, letters, letters | fieldEndKeys, refusal);
  if (letters.contains(last)) hemisphere = static_cast<char>(last);
  writeAt(column, row, std::string(1, hemisphere));
  return hemisphere;
}

char upperLetter(uint8_t key) { return static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key); }

} // namespace

void enterDate(int column, int row, astro::CalDate& date) {
  row = fieldRow(row);
  for (;;) {
    const long offeredYear = date.century * 100L + date.yearOfCentury - 100;
    std::string dayText = zeroPadded(date.day, 2);
    std::string monthText = zeroPadded(date.month, 2);
    std::string yearText = std::to_string(offeredYear);
    clearLineFrom(column, row);
    put(dayText + "/" + monthText + "/" + yearText);

    uint8_t last = 0;
    const long day = editChecked(dayText, 2, column, row, 1, 31, "Enter the day (1..31)", last);
    writeAt(column, row, zeroPadded(day, 2) + "/");
    const long month = editChecked(monthText, 2, column + 3, row, 1, 12, "Enter the month (1..12)", last);
    writeAt(column + 3, row, zeroPadded(month, 2) + "/");
    long year = 0;
    for (;;) {
      editNumber(yearText, 4, column + 6, row, "Years 1950 to 2050");
      year = static_cast<long>(fieldValue(yearText));
      if ((year >= 50 && year <= 99) || (year >= 1950 && year <= 2050)) break;
      showError("Years 1950 to 2050");
    }
    if (year < 100) {
      year += 1900;
      writeAt(column + 6, row, std::to_string(year));
    }
    date.day = static_cast<uint16_t>(day);
    date.month = static_cast<uint16_t>(month);
    date.yearOfCentury = static_cast<uint16_t>(year % 100);
    date.century = static_cast<uint16_t>(year / 100 + 1);
    if (validateDate(date)) return;
  }
}

void enterTime(int column, int row, double& timeOfDay) {
  row = fieldRow(row);
  // Whole seconds of the offered time; the small allowance keeps a time that was typed
  // from showing one second less when it is offered again.
  const long totalSeconds = static_cast<long>(std::trunc(timeOfDay * 86400.0 + 1e-6));
  const long offeredHour = totalSeconds / 3600;
  const long offeredMinute = totalSeconds / 60 % 60;
  const long offeredSecond = totalSeconds % 60;
  std::string hourText = zeroPadded(offeredHour, 2);
  std::string minuteText = zeroPadded(offeredMinute, 2);
  std::string secondText = zeroPadded(offeredSecond, 2);
  clearLineFrom(column, row);
  put(hourText + ":" + minuteText + ":" + secondText);

  uint8_t last = 0;
  const long hour = editChecked(hourText, 2, column, row, 0, 23, "Enter the hour (0..24)", last);
  writeAt(column, row, zeroPadded(hour, 2));
  if (hour != offeredHour) minuteText = secondText = "00";
  put(":" + minuteText + ":" + secondText);
  const long minute = editChecked(minuteText, 2, column + 3, row, 0, 59, "Enter the minute (0..59)", last);
  writeAt(column + 3, row, zeroPadded(minute, 2));
  if (minute != offeredMinute) secondText = "00";
  put(":" + secondText);
  const long second = editChecked(secondText, 2, column + 6, row, 0, 59, "Enter the second (0..59)", last);
  writeAt(column + 6, row, zeroPadded(second, 2));
  timeOfDay = ((second / 60.0 + minute) / 60.0 + hour) / 24.0;
}

void enterDuration(int column, int row, double& days) {
  row = fieldRow(row);
  writeAt(column, row, "00 days 00:00:00");
  std::string dayText = "00";
  editNumber(dayText, 2, column, row, "Enter the days (0..99)");
  double time = 0;
  enterTime(column + 8, row, time);
  days = fieldValue(dayText) + time;
}

void enterLatitude(int column, int row, double& degrees) {
  row = fieldRow(row);
  for (;;) {
    char hemisphere = degrees < 0 ? 'S' : 'N';
    long offeredDegrees = 0, offeredMinutes = 0;
    offeredDegreesMinutes(std::fabs(degrees), offeredDegrees, offeredMinutes);
    std::string degreeText = zeroPadded(offeredDegrees, 2);
    std::string minuteText = zeroPadded(offeredMinutes, 2);
    clearLineFrom(column, row);
    put(degreeText + degreeSign + " " + minuteText + ".0 " + hemisphere);

    uint8_t last = 0;
    const long whole = editHemisphereDegrees(degreeText, column, row, {2, 9, 'N', 'S', 90, "Enter the degrees (0..90)"},
                                             hemisphere, last);
    writeAt(column, row, zeroPadded(whole, 2) + degreeSign);
    double value = static_cast<double>(whole);
    if (last == '.') {
      writeAt(column + 3, row, ".");
      value += editDecimalFraction(column + 4, row, "Latitude & Declination -90..+90");
    } else {
      if (whole != offeredDegrees) minuteText = "00";
      writeAt(column + 3, row, " " + minuteText + ".0 " + hemisphere);
      const long minutes = editChecked(minuteText, 2, column + 4, row, 0, 59, "Enter the minutes of degree (0..59)", last);
      value += minutes / 60.0;
      writeAt(column + 4, row, zeroPadded(minutes, 2));
      if (last == '.') {
        writeAt(column + 6, row, ".");
        const int tenths = editTenths(column + 7, row, true, "Enter the minutes of degree (0..59)");
        if (tenths >= 0) value += tenths / 600.0;
      }
    }
    hemisphere = editHemisphereLetter(column + 9, row, hemisphere, northSouth, "Enter N or S");
    if (hemisphere == 'S') value = -value;
    degrees = value;
    if (std::fabs(value) <= 90) return;
    showError("Latitude & Declination -90..+90");
  }
}

void enterHourAngle(int column, int row, double& degrees) {
  row = fieldRow(row);
  for (;;) {
    clearLineFrom(column, row);
    put("000" + degreeSign + " 00.0");
    std::string degreeText = "000";
    uint8_t last = 0;
    const long whole = editChecked(degreeText, 4, column, row, 0, 359, "Enter the degrees 0..359", last);
    writeAt(column, row, zeroPadded(whole, 3) + degreeSign);
    double value = static_cast<double>(whole);
    if (last == '.') {
      writeAt(column + 4, row, ".");
      value += editDecimalFraction(column + 5, row, "GHA and SHA  0..360");
    } else {
      writeAt(column + 4, row, " ");
      std::string minuteText = "00.0";
      double minutes = 0;
      for (;;) {
        last = editNumber(minuteText, 4, column + 5, row, "Enter the minutes of degree (0..59)");
        minutes = fieldValue(minuteText);
        if (minutes < 60) break;
        showError("Enter the minutes of degree (0..59)");
      }
      value += minutes / 60.0;
      if (minutes < 10) writeAt(column + 5, row, "0" + std::to_string(static_cast<long>(minutes)));
      if (last == '.') {
        writeAt(column + 7, row, ".");
        const int tenths = editTenths(column + 8, row, true, "Enter the minutes of degree (0..59)");
        if (tenths >= 0) value += tenths / 600.0;
      }
    }
    degrees = value;
    if (value >= 0 && value < 360) return;
    showError("GHA and SHA  0..360");
  }
}

void enterLongitude(int column, int row, double& degrees) {
  row = fieldRow(row);
  for (;;) {
    char hemisphere = degrees < 0 ? 'W' : 'E';
    long offeredDegrees = 0, offeredMinutes = 0;
    offeredDegreesMinutes(std::fabs(degrees), offeredDegrees, offeredMinutes);
    std::string degreeText = zeroPadded(offeredDegrees, 3);
    std::string minuteText = zeroPadded(offeredMinutes, 2);
    clearLineFrom(column, row);
    put(degreeText + degreeSign + " " + minuteText + "   " + hemisphere);

    uint8_t last = 0;
    const long whole = editHemisphereDegrees(degreeText, column, row, {3, 10, 'E', 'W', 180, "Enter the degrees (0..180)"},
                                             hemisphere, last);
    writeAt(column, row, zeroPadded(whole, 3) + degreeSign);
    double value = static_cast<double>(whole);
    if (last == '.') {
      writeAt(column + 4, row, ".");
      value += editDecimalFraction(column + 5, row, "Longitude -180..+180");
    } else {
      if (whole != offeredDegrees) minuteText = "00";
      writeAt(column + 4, row, " " + minuteText + "  ");
      const long minutes = editChecked(minuteText, 2, column + 5, row, 0, 59, "Enter the minutes of degree (0..59)", last);
      value += minutes / 60.0;
      writeAt(column + 5, row, zeroPadded(minutes, 2));
    }
    hemisphere = editHemisphereLetter(column + 10, row, hemisphere, eastWest, "Enter E or W");
    if (hemisphere == 'W') value = -value;
    degrees = value;
    if (value > -180 && value <= 180) return;
    showError("Longitude -180..+180");
  }
}

void enterAltitude(int column, int row, double& degrees) {
  row = fieldRow(row);
  for (;;) {
    clearLineFrom(column, row);
    put("00" + degreeSign + " 00.0");
    std::string degreeText = "00";
    uint8_t last = 0;
    const long whole = editChecked(degreeText, 2, column, row, 0, 90, "Enter the degrees (0..90)", last);
    writeAt(column, row, integerText(whole, 2) + degreeSign);
    double value = static_cast<double>(whole);
    if (last == '.') {
      writeAt(column + 3, row, ".");
      value += editDecimalFraction(column + 4, row, "Altitude (0..90)");
    } else {
      std::string minuteText = "00";
      const long minutes = editChecked(minuteText, 2, column + 4, row, 0, 59, "Enter the minutes of degree (0..59)", last);
      value += minutes / 60.0;
      writeAt(column + 4, row, zeroPadded(minutes, 2));
      if (last == '.') value += editTenths(column + 7, row, false, "Enter the minutes of degree (0..59)") / 600.0;
    }
    degrees = value;
    if (value <= 90) return;
    showError("Altitude (0..90)");
  }
}

void enterBearing(int column, int row, double& degrees) {
  row = fieldRow(row);
  writeAt(column, row, "000" + degreeSign);
  std::string text = "000";
  uint8_t last = 0;
  const long bearing = editChecked(text, 3, column, row, 0, 359, "Bearings (0..359)", last);
  if (bearing < 100) writeAt(column, row, zeroPadded(bearing, 3));
  degrees = static_cast<double>(bearing);
}

void enterSpeed(int column, int row, double& knots, uint8_t& lengthUnit) {
  row = fieldRow(row);
  for (;;) {
    const int unit = lengthUnit <= 2 ? lengthUnit : 0;
    const std::string name = speedNames[unit];
    clearLineFrom(column, row);
    put("000 " + name);
    std::string numberText = "000";
    const uint8_t last = editNumber(numberText, 3, column, row, speedLimits);
    double value = fieldValue(numberText);
    if (value < 10) {
      writeAt(column, row, std::to_string(static_cast<long>(value)) + ".0");
      if (last == '.') value += editTenths(column + 2, row, false, speedLimits) / 10.0;
    } else if (value <= 99) {
      writeAt(column, row, integerText(static_cast<long>(value), 3));
    }
    int chosen = unit;
    std::string letter(1, name[0]);
    const uint8_t unitKey = edit(letter, 1, column + 4, row, kilometresMiles, kilometresMiles | fieldEndKeys, speedLimits);
    if (unitKey == 'M') {
      chosen = 2;
    } else if (unitKey == 'K') {
      clearLineFrom(column + 4, row);
      put("k");
      std::string second = " ";
      const uint8_t secondKey = edit(second, 1, column + 5, row, kphLetters, kphLetters | fieldEndKeys, speedLimits);
      chosen = (secondKey == 'I' || secondKey == 'M' || secondKey == 'P') ? 1 : 0;
    }
    value = speedFromShown(value, chosen);
    clearLineFrom(column + 4, row);
    put(speedNames[chosen]);
    lengthUnit = static_cast<uint8_t>(chosen);
    knots = value;
    if (value <= 500) return;
    showError(speedLimits);
  }
}

void enterDistance(int column, int row, double& nauticalMiles, uint8_t& lengthUnit) {
  row = fieldRow(row);
  for (;;) {
    const int unit = lengthUnit <= 2 ? lengthUnit : 0;
    const std::string name = lengthNames[unit];
    clearLineFrom(column, row);
    put("00000 " + name);
    std::string numberText = "00000";
    editNumber(numberText, 5, column, row, distanceLimits);
    double value = fieldValue(numberText);
    writeAt(column, row, integerText(static_cast<long>(value), 5));
    int chosen = unit;
    std::string letter(1, name[0]);
    const uint8_t unitKey = edit(letter, 1, column + 6, row, lengthLetters, lengthLetters | fieldEndKeys, distanceLimits);
    if (unitKey == 'M') chosen = 2;
    if (unitKey == 'K') chosen = 1;
    if (unitKey == 'N') chosen = 0;
    value = lengthFromShown(value, chosen);
    clearLineFrom(column + 6, row);
    put(lengthNames[chosen]);
    lengthUnit = static_cast<uint8_t>(chosen);
    nauticalMiles = value;
    if (value <= 10000) return;
    showError(distanceLimits);
  }
}

void enterTemperature(int column, int row, double& celsius, uint8_t& temperatureUnit) {
  row = fieldRow(row);
  std::string numberText = "  0";
  char sign = '+';
  char letter = temperatureUnit == 1 ? 'F' : 'C';
  for (;;) {
    uint8_t last = 0;
    for (;;) {
      clearLineFrom(column, row);
      put(std::string(1, sign) + numberText + " " + degreeSign + letter);
      last = edit(numberText, 3, column + 1, row, digitKeys, fieldEndKeys | signKeys, temperatureLimits);
      if (last != '+' && last != '-') break;
      sign = static_cast<char>(last);
    }
    double value = fieldValue(numberText);
    if (value < 10)
      numberText = "  " + std::to_string(static_cast<long>(value));
    else if (value <= 99)
      numberText = " " + std::to_string(static_cast<long>(value));
    if (value <= 99) writeAt(column + 1, row, numberText);
    std::string letterText(1, letter);
    last = edit(letterText, 1, column + 6, row, celsiusFahrenheit, celsiusFahrenheit | fieldEndKeys, temperatureLimits);
    if (last == 'C' || last == 'F') letter = static_cast<char>(last);
    writeAt(column + 6, row, std::string(1, letter));
    if (sign == '-') value = -value;
    if (letter == 'F') value = fahrenheitToCelsius(value);
    if (value >= -50 && value <= 55) {
      celsius = value;
      temperatureUnit = letter == 'F' ? 1 : 0;
      return;
    }
    showError(temperatureLimits);
    numberText = "  0";
  }
}

void enterIndexError(int column, int row, double& degrees) {
  row = fieldRow(row);
  char sign = '+';
  std::string arc = "Off";
  for (;;) {
    clearLineFrom(column, row);
    put(std::string(1, sign) + "0.0' (" + arc + ")");
    std::string first = "0";
    const uint8_t firstKey = edit(first, 1, column + 1, row, digitKeys, digitKeys | fieldEndKeys | signKeys, indexErrorLimits);
    if (firstKey == '+' || firstKey == '-') {
      sign = static_cast<char>(firstKey);
      arc = firstKey == '+' ? "Off" : "On";
      continue;
    }
    double value = 0;
    if (isDigit(firstKey)) {
      const int d = firstKey - '0';
      value = d;
      writeAt(column + 1, row, std::string(1, static_cast<char>(firstKey)));
      std::string second = ".";
      const uint8_t secondKey = edit(second, 1, column + 2, row, digitKeys, digitKeys | fieldEndKeys, indexErrorLimits);
      if (secondKey == '.') {
        std::string third = "0";
        const uint8_t thirdKey = edit(third, 1, column + 3, row, digitKeys, digitKeys | fieldEndKeys, indexErrorLimits);
        if (isDigit(thirdKey)) {
          value += (thirdKey - '0') / 10.0;
          writeAt(column + 1, row, fixedText(value, 3, 1));
        }
      } else if (isDigit(secondKey)) {
        value = d * 10 + (secondKey - '0');
        writeAt(column + 1, row, " " + zeroPadded(static_cast<long>(value), 2));
      }
    }
    if (value > 20) {
      showError(indexErrorLimits);
      continue;
    }
    if (sign == '-') value = -value;
    degrees = value / 60.0;
    return;
  }
}

void enterArcMinutes(int column, int row, std::string_view rangeMessage, double minimum, double maximum,
                     double& degrees) {
  row = fieldRow(row);
  for (;;) {
    char sign = '+';
    std::string numberText = "00.0";
    uint8_t last = 0;
    for (;;) {
      writeAt(column, row, std::string(1, sign) + "00.0'");
      last = edit(numberText, 4, column + 1, row, digitKeys, fieldEndKeys | signKeys, rangeMessage);
      if (last != '+' && last != '-') break;
      sign = static_cast<char>(last);
    }
    double value = fieldValue(numberText);
    writeAt(column + 1, row, zeroPadded(static_cast<long>(value), 2));
    if (last == '.') {
      put(".");
      const int tenths = editTenths(column + 4, row, true, rangeMessage);
      if (tenths >= 0) value += tenths / 10.0;
    }
    if (sign == '-') value = -value;
    if (value >= minimum && value <= maximum) {
      degrees = value / 60.0;
      return;
    }
    showError(rangeMessage);
  }
}

void enterPressure(int column, int row, double& millibars) {
  row = fieldRow(row);
  for (;;) {
    clearLineFrom(column, row);
    put("1000 mb");
    std::string text = "1000";
    editNumber(text, 4, column, row, "Pressure 900..1050 millibars");
    const double value = fieldValue(text);
    if (value >= 900 && value <= 1050) {
      millibars = value;
      return;
    }
    showError("Pressure 900..1050 millibars");
  }
}

void enterHeight(int column, int row, double& metres, uint8_t& heightUnit) {
  row = fieldRow(row);
  for (;;) {
    const int unit = heightUnit == 1 ? 1 : 0;
    clearLineFrom(column, row);
    put(std::string("0   ") + heightNames[unit]);
    std::string numberText = "0  ";
    const uint8_t last = editNumber(numberText, 3, column, row, heightLimits);
    double value = fieldValue(numberText);
    if (value < 10 && last == '.') {
      writeAt(column, row, std::to_string(static_cast<long>(value)) + ".0");
      value += editTenths(column + 2, row, false, heightLimits) / 10.0;
    }
    int chosen = unit;
    std::string letter(1, heightNames[unit][0]);
    const uint8_t unitKey = edit(letter, 1, column + 4, row, feetMetres, feetMetres | fieldEndKeys, heightLimits);
    if (unitKey == 'M') chosen = 0;
    if (unitKey == 'F') chosen = 1;
    writeAt(column + 4, row, heightNames[chosen]);
    value = heightFromShown(value, chosen);
    heightUnit = static_cast<uint8_t>(chosen);
    if (value >= 0 && value <= 100) {
      metres = value;
      return;
    }
    showError(heightLimits);
  }
}

namespace {
// One key of `allowed` (Enter standing for `offered` when there is one), upper-cased and
// written after the prompt.
char readChoice(std::string_view allowed, char offered) {
  uint8_t key = 0;
  for (;;) {
    key = platform::readKeyByte();
    // A cursor or function key arrives as a zero and a scan code; the scan code is no
    // letter the navigator typed.
    if (key == 0) {
      if (platform::keysWaiting() > 0) platform::readKeyByte();
      continue;
    }
    if (key == keyCtrlC) fatalStop("Program terminated by user");
    if (key == keyEnter && offered != 0) key = static_cast<uint8_t>(offered);
    if (allowed.find(static_cast<char>(key)) != std::string_view::npos) break;
  }
  const char choice = upperLetter(key);
  putLine(std::string(1, choice));
  return choice;
}
} // namespace

char askChoice(std::string_view text, std::string_view allowed) {
  promptText(text);
  return readChoice(allowed, 0);
}

char askChoiceOffered(std::string_view text, std::string_view allowed, char offered) {
  promptText(text);
  put(std::string(1, offered));
  platform::gotoXY(platform::whereX() - 1, platform::whereY());
  return readChoice(allowed, offered);
}

int enterInteger(std::string_view text, std::string_view rangeMessage, int lowest, int highest) {
  promptText(text);
  const int column = platform::whereX();
  const int row = fieldRow(platform::whereY());
  for (;;) {
    std::string number = "0000";
    editNumber(number, 4, column, row, rangeMessage);
    const double value = fieldValue(number);
    if (value >= lowest && value <= highest) {
      putLine();
      return static_cast<int>(value);
    }
    showError(rangeMessage);
  }
}

} // namespace console
