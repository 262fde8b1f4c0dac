// Prompted field entries: each draws its field at (column, row), offers a value, lets
// the navigator edit it part by part, checks it and stores it in the internal unit.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "astro/calendar.hpp"
#include "console/line_editor.hpp"

namespace console {

extern const KeySet digitKeys;
extern const KeySet signKeys;
extern const KeySet fieldEndKeys;

void enterDate(int column, int row, astro::CalDate& date);
void enterTime(int column, int row, double& timeOfDay);
void enterDuration(int column, int row, double& days);
void enterLatitude(int column, int row, double& degrees);
void enterHourAngle(int column, int row, double& degrees);
void enterLongitude(int column, int row, double& degrees);
void enterAltitude(int column, int row, double& degrees);
void enterBearing(int column, int row, double& degrees);
void enterSpeed(int column, int row, double& knots, uint8_t& lengthUnit);
void enterDistance(int column, int row, double& nauticalMiles, uint8_t& lengthUnit);
void enterTemperature(int column, int row, double& celsius, uint8_t& temperatureUnit);
void enterIndexError(int column, int row, double& degrees);
void enterArcMinutes(int column, int row, std::string_view rangeMessage, double minimum, double maximum,
                     double& degrees);
void enterPressure(int column, int row, double& millibars);
void enterHeight(int column, int row, double& metres, uint8_t& heightUnit);

// One key from `allowed` after a prompt line; letters come back upper-cased.
char askChoice(std::string_view text, std::string_view allowed);
// The same with an offered choice shown after the prompt, which Enter keeps.
char askChoiceOffered(std::string_view text, std::string_view allowed, char offered);
int enterInteger(std::string_view text, std::string_view rangeMessage, int lowest, int highest);

} // namespace console
