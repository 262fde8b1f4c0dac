/*
 * Keeps a CSV log of sights and computed fixes, and reads such a log back to take up its last fix.
 * Each record is first built as a vector of strings indexed by Field, then joined into one line in
 * the form the target log uses; reading splits a line back into fields and parses them through
 * RecordReader, which checks ranges and keeps the first fault. Writing goes through the shared
 * theLog, which openSightLog must set up; until it has, logSight and logComputedFix return a
 * written outcome with no notice and touch no file.
 */
#include "fix/sight_log.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "console/keyboard.hpp"
#include "console/output_stream.hpp"

namespace fix {

namespace {

// The enum order is the column order of both log forms, and fieldCount sizes every record vector
// and the name table.
enum Field {
  fRecord, fFixId, fDate, fTime, fBody, fLimb, fHs, fIndexError, fEye, fTemperature, fPressure, fHo, fGha, fDec, fHp,
  fSd, fHc, fZn, fIntercept, fAlmanac, fLatitude, fLongitude, fStandardError, fCourse, fSpeed, fIterations,
  fSightType, fBodyCode, fBodyNo, fObsNo, fIncluded, fDrLatitude, fDrLongitude, fLatitudeError, fLongitudeError,
  fIterate, fieldCount
};

// Each field's column name in the current form and in the first (none: not there).
struct ColumnNames {
  const char* current;
  const char* first;
};
// Indexed by Field, so its entries must stay in the enum's order. Only fix_id has no first-form
// name, which makes first-form lines one column shorter.
constexpr ColumnNames columnNames[fieldCount] = {
    {"record", "record"}, {"fix_id", nullptr}, {"date", "date"}, {"time_ut", "time_ut"}, {"body", "body"},
    {"limb", "limb"}, {"hs_deg", "hs"}, {"index_error_min", "index_error"}, {"height_of_eye_m", "height_of_eye"},
    {"temperature_c", "temperature"}, {"pressure_mb", "pressure"}, {"ho_deg", "ho"}, {"gha_deg", "gha"},
    {"dec_deg", "dec"}, {"hp_deg", "hp"}, {"sd_deg", "sd"}, {"hc_deg", "hc"}, {"zn_deg", "zn"},
    {"intercept_nm", "intercept"}, {"almanac", "almanac"}, {"latitude_deg", "latitude"},
    {"longitude_deg", "longitude"}, {"standard_error_nm", "standard_error"}, {"course_deg", "course"},
    {"speed_kn", "speed"}, {"iterations", "iterations"}, {"sight_type", "sight_type"}, {"body_code", "body_code"},
    {"body_no", "body_no"}, {"obs_no", "obs_no"}, {"included", "included"}, {"dr_latitude_deg", "dr_latitude"},
    {"dr_longitude_deg", "dr_longitude"}, {"latitude_error_min", "latitude_error"},
    {"longitude_error_min", "longitude_error"}, {"iterate", "iterate"}};

enum class LogForm { first, current };

// Returns nullptr for a column the form does not have; every caller tests for that before using
// the name.
const char* columnName(int field, LogForm form) {
  return form == LogForm::current ? columnNames[field].current : columnNames[field].first;
}

// Joins the names the form has with commas and no trailing comma, skipping absent columns.
std::string headerOf(LogForm form) {
  std::string line;
  for (int k = 0; k < fieldCount; ++k)
    if (const char* name = columnName(k, form)) line += (line.empty() ? "" : ",") + std::string(name);
  return line;
}

// Built once at start; the exported header pointers below point into these two strings.
const std::string currentHeader = headerOf(LogForm::current);
const std::string firstHeader = headerOf(LogForm::first);

constexpr double minutesPerDegree = 60;

// Twelve significant digits, shortest form: 0.5 gives "0.5", 1e-13 gives "1e-13".
std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

// Four-digit year from astro::fullYear, month and day zero-padded.
std::string dateText(const astro::CalDate& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", astro::fullYear(d), d.month, d.day);
  return text;
}

// Rounds the day fraction to whole milliseconds before splitting it: 0.5 gives 43200000 ms,
// written as 12:00:00.000.
std::string timeText(double fractionOfDay) {
  long long ms = std::llround(fractionOfDay * 86400000.0);
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                ms % 1000);
  return text;
}

// A field in quotes when it holds a comma or a quote, as CSV has it.
std::string csvQuoted(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The record's line in the log's form: the current form as it is; the first form without
// fix_id, with the index error in degrees and zeros where a figure is not known.
std::string joined(std::vector<std::string> fields, LogForm form) {
  if (form == LogForm::first) {
    if (fields[fRecord] == "sight") {
      for (int k : {fHc, fZn, fIntercept})
        if (fields[k].empty()) fields[k] = "0";
      // The current form holds minutes and the first form degrees; a blank field reads as 0, so 3
      // minutes becomes 0.05.
      fields[fIndexError] = number(std::strtod(fields[fIndexError].c_str(), nullptr) / minutesPerDegree);
    } else if (fields[fStandardError].empty()) {
      // The first form has no blank standard error, so the sentinel number stands in for an
      // unknown one.
      fields[fStandardError] = number(noStandardError);
    }
  }
  std::string line;
  for (int k = 0; k < fieldCount; ++k) {
    // Skips fix_id when writing to a first-form log.
    if (columnName(k, form) == nullptr) continue;
    line += (line.empty() ? "" : ",") + csvQuoted(fields[static_cast<std::size_t>(k)]);
  }
  return line;
}

// A quote may open anywhere in a field (a"b,c" gives ab,c), and a doubled quote inside quotes
// gives one quote. The last field is always pushed, so an empty line gives one empty field and
// "a,b," gives three. Returns false when the line ends inside quotes.
bool splitCsv(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool inQuotes = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (inQuotes) {
      if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') field += '"', ++k;
      else if (c == '"') inQuotes = false;
      else field += c;
    } else if (c == '"') {
      inQuotes = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return !inQuotes;
}

// Reads the bytes as unsigned, so bytes from 0x80 up pass as text; only those below 0x20 and DEL
// count.
bool hasControlCharacter(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Gregorian leap rule: 2000 is leap, 1900 is not. The month must be 1 to 12; date() checks it
// before calling.
int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Reading one record's fields, found by the columns of the log's form; the first fault is
// kept with its field.
struct RecordReader {
  const std::vector<std::string>& fields;
  LogForm form;
  std::string fault;

  std::string name(int field) const { return columnName(field, form); }
  // Finds the field's column by counting the columns the form has before it. In the first form,
  // date (field 2) is column 1, because fix_id is missing. An absent field reads as an empty
  // string, which optionalReal treats as blank. The caller has already checked the column count.
  const std::string& text(int field) const {
    static const std::string absent;
    int column = 0;
    for (int k = 0; k < field; ++k) column += columnName(k, form) != nullptr;
    return columnName(field, form) == nullptr ? absent : fields[static_cast<std::size_t>(column)];
  }
  void refuse(int field, const std::string& why) {
    if (fault.empty()) fault = "field " + name(field) + " " + why;
  }
  // strtod skips leading spaces but not trailing ones. An empty text, trailing characters, ERANGE,
  // infinity or NaN is refused as not a number; anything outside [lowest, highest] is refused as
  // out of range.
  double real(int field, double lowest, double highest) {
    if (!fault.empty()) return 0;
    const std::string& t = text(field);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) {
      refuse(field, "is not a number: \"" + shownField(t) + "\"");
      return 0;
    }
    if (v < lowest || v > highest) {
      refuse(field, "is out of range: " + shownField(t));
      return 0;
    }
    return v;
  }
  // A figure that may be left blank (not yet known): `blank` then.
  double optionalReal(int field, double lowest, double highest, double blank) {
    return text(field).empty() ? blank : real(field, lowest, highest);
  }
  // "3.5" passes the range check but fails the floor test. The cast is safe only because the range
  // check bounds the value first.
  int integer(int field, int lowest, int highest) {
    const double v = real(field, lowest, highest);
    if (v != std::floor(v)) refuse(field, "is not a whole number: " + shownField(text(field)));
    return static_cast<int>(v);
  }
  // Only lowercase yes and no are accepted; anything else is refused and read as false.
  bool yesNo(int field) {
    const std::string& t = text(field);
    if (t != "yes" && t != "no") refuse(field, "is neither yes nor no: \"" + shownField(t) + "\"");
    return t == "yes";
  }
  // The trailing %c makes sscanf return 4 when anything follows the day, and that counts as a
  // fault. The %Nd widths allow fewer digits, so 2024-1-5 is accepted. The month is range-checked
  // before daysInMonth indexes with it. A default CalDate is returned whenever any fault is held.
  astro::CalDate date(int field) {
    const std::string& t = text(field);
    int y = 0, m = 0, d = 0;
    char extra = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || y < 1950 || y > 2050 || m < 1 || m > 12 ||
        d < 1 || d > daysInMonth(y, m))
      refuse(field, "is not a date from 1950 to 2050: \"" + shownField(t) + "\"");
    return fault.empty() ? astro::calDateOf(y, m, d) : astro::CalDate{};
  }
  // Seconds may carry a fraction but must stay below 60. The result is a fraction of the day:
  // 06:00:00 gives 0.25.
  double time(int field) {
    const std::string& t = text(field);
    int h = 0, m = 0;
    double s = 0;
    char extra = 0;
    if (std::sscanf(t.c_str(), "%2d:%2d:%lf%c", &h, &m, &s, &extra) != 3 || h < 0 || h > 23 || m < 0 || m > 59 ||
        !(s >= 0 && s < 60))
      refuse(field, "is not a time of day: \"" + shownField(t) + "\"");
    return fault.empty() ? (h * 3600 + m * 60 + s) / 86400 : 0;
  }
  // Rejects control characters so the text can be shown on the console; the text is returned
  // either way.
  std::string plainText(int field) {
    const std::string& t = text(field);
    if (hasControlCharacter(t)) refuse(field, "holds a control character: \"" + shownField(t) + "\"");
    return t;
  }
};

// The ranges a record's figures are read in: what Take a Fix can give them, with room for
// the corrections.
constexpr double maxIndexErrorMinutes = 20;
// In the first form the index-error limit becomes 20/60, or one third of a degree.
constexpr double maxSpeedKnots = 500;

} // namespace

// Exported as pointers into the static header strings, valid for the program's lifetime.
const char* const sightLogHeader = currentHeader.c_str();
const char* const firstSightLogHeader = firstHeader.c_str();

// Counts input bytes: a text of exactly 40 bytes is shown whole, and the 41st byte ends the output
// with "...". A backslash is doubled so that a literal \x in the text cannot be mistaken for an
// escape, and each control byte becomes \xHH.
std::string shownField(const std::string& text) {
  constexpr std::size_t shownLength = 40;
  std::string out;
  std::size_t taken = 0;
  for (unsigned char c : text) {
    if (taken == shownLength) return out + "...";
    ++taken;
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {
// A fixId above 0 marks the sight as reduced for that fix; with 0, Hc, Zn and the intercept are
// left blank. Only the sun and moon limb types get a limb. The index error, kept in degrees in
// ObsCorrections, is written in minutes. Fix-only columns stay empty.
std::vector<std::string> sightFields(const Sight& s, const ObsCorrections& c, int fixId) {
  std::vector<std::string> f(fieldCount);
  const bool reduced = fixId > 0;
  f[fRecord] = "sight";
  f[fFixId] = reduced ? std::to_string(fixId) : "";
  f[fDate] = dateText(s.obsDate);
  f[fTime] = timeText(s.obsTime);
  f[fBody] = s.bodyName;
  f[fLimb] = s.sightType == sunLowerLimb || s.sightType == moonLowerLimb   ? "lower"
             : s.sightType == sunUpperLimb || s.sightType == moonUpperLimb ? "upper"
                                                                           : "";
  f[fHs] = number(s.Hs);
  f[fIndexError] = number(c.indexError * minutesPerDegree);
  f[fEye] = number(c.eyeHeight);
  f[fTemperature] = number(c.airTemp);
  f[fPressure] = number(c.pressure);
  f[fHo] = number(s.Ho);
  f[fGha] = number(s.GHA);
  f[fDec] = number(s.Dec);
  f[fHp] = number(s.HP);
  f[fSd] = number(s.SD);
  f[fHc] = reduced ? number(s.Hc) : "";
  f[fZn] = reduced ? number(s.Zn) : "";
  f[fIntercept] = reduced ? number(s.intercept) : "";
  f[fAlmanac] = s.fromAlmanac ? "yes" : "no";
  f[fSightType] = std::to_string(s.sightType);
  f[fBodyCode] = std::to_string(s.bodyCode);
  f[fBodyNo] = std::to_string(s.bodyNo);
  f[fObsNo] = std::to_string(s.obsNo);
  f[fIncluded] = s.included ? "yes" : "no";
  return f;
}


// Standard error, latitude error and longitude error are all blank when posError equals the
// noStandardError sentinel. Sight-only columns stay empty.
std::vector<std::string> fixFields(const FixData& x, int iterations, int fixId) {
  std::vector<std::string> f(fieldCount);
  f[fRecord] = "fix";
  f[fFixId] = fixId > 0 ? std::to_string(fixId) : "";
  f[fDate] = dateText(x.fixDate);
  f[fTime] = timeText(x.fixTime);
  f[fLatitude] = number(x.FixLat);
  f[fLongitude] = number(x.FixLong);
  const bool errorsKnown = x.posError != noStandardError;
  f[fStandardError] = errorsKnown ? number(x.posError) : "";
  f[fCourse] = number(x.course);
  f[fSpeed] = number(x.speed);
  f[fIterations] = std::to_string(iterations);
  f[fDrLatitude] = number(x.DRLat);
  f[fDrLongitude] = number(x.DRLong);
  f[fLatitudeError] = errorsKnown ? number(x.latError) : "";
  f[fLongitudeError] = errorsKnown ? number(x.longError) : "";
  f[fIterate] = x.iterate ? "yes" : "no";
  return f;
}

} // namespace

// Always in the current form; records written to a file go through writeRecords, which uses that
// log's form.
std::string sightLogRecord(const Sight& s, const ObsCorrections& c, int fixId) {
  return joined(sightFields(s, c, fixId), LogForm::current);
}

std::string fixLogRecord(const FixData& x, int iterations, int fixId) {
  return joined(fixFields(x, iterations, fixId), LogForm::current);
}

// Sight records collect in `pending` until a fix record takes them into `last`. Each later fix
// overwrites `last`, so the last fix wins. The first bad line returns its message at once, and
// `last` may already hold an earlier fix by then.
std::string readSightLog(const std::string& text, LoggedFix& last, std::string* leftOut) {
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool haveFix = false;
  LogForm form = LogForm::current;
  std::vector<Sight> pending; // sights since the last fix record
  std::vector<int> pendingLines;
  ObsCorrections pendingConditions;
  std::vector<std::string> fields;
  while (std::getline(in, line)) {
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // After getline, eof means the line had no newline. The header is exempt, so a file holding
    // only an unterminated header is still read.
    if (in.eof() && lineNumber > 1) {
      // No line end: the record being written when the program or the machine stopped.
      if (leftOut != nullptr) *leftOut = where + "a record cut short at the end of the file is left out";
      break;
    }
    // Lines ending in CR LF are read the same as LF lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1) {
      if (line == currentHeader) form = LogForm::current;
      else if (line == firstHeader) form = LogForm::first;
      else return where + "not a sight log (its first line is not the log's header)";
      continue;
    }
    if (!splitCsv(line, fields)) return where + "a quoted field is not closed";
    // The first form lacks fix_id, so it has one column fewer.
    const std::size_t columns = form == LogForm::current ? fieldCount : fieldCount - 1;
    if (fields.size() != columns)
      return where + "holds " + std::to_string(fields.size()) + " fields, not " + std::to_string(columns) +
             " (a record cut short?)";
    RecordReader r{fields, form, {}};
    const std::string record = r.text(fRecord);
    if (record == "sight") {
      Sight s;
      s.obsDate = r.date(fDate);
      s.obsTime = r.time(fTime);
      // Body names longer than bodyNameLength are cut, not refused.
      s.bodyName = r.plainText(fBody).substr(0, bodyNameLength);
      s.Hs = r.real(fHs, 0, 90);
      ObsCorrections c;
      // Both forms end up in degrees, within plus or minus 20 minutes.
      c.indexError = form == LogForm::current
                         ? r.real(fIndexError, -maxIndexErrorMinutes, maxIndexErrorMinutes) / minutesPerDegree
                         : r.real(fIndexError, -maxIndexErrorMinutes / minutesPerDegree,
                                  maxIndexErrorMinutes / minutesPerDegree);
      c.eyeHeight = r.real(fEye, 0, 100);
      c.airTemp = r.real(fTemperature, -60, 60);
      c.pressure = r.real(fPressure, 0, 1100);
      s.Ho = r.real(fHo, -5, 92);
      s.GHA = r.real(fGha, 0, 360);
      s.Dec = r.real(fDec, -90, 90);
      s.HP = r.real(fHp, 0, 2);
      s.SD = r.real(fSd, 0, 1);
      // A blank Hc, Zn or intercept (a sight not yet reduced) reads as 0.
      s.Hc = r.optionalReal(fHc, -90, 90, 0);
      s.Zn = r.optionalReal(fZn, 0, 360, 0);
      s.intercept = r.optionalReal(fIntercept, -10800, 10800, 0);
      s.fromAlmanac = r.yesNo(fAlmanac);
      // The range checks above keep each value within the narrow types it is cast to.
      s.sightType = static_cast<uint8_t>(r.integer(fSightType, 0, 7));
      s.bodyCode = static_cast<uint8_t>(r.integer(fBodyCode, 1, 80));
      s.bodyNo = static_cast<int16_t>(r.integer(fBodyNo, 0, 650));
      s.obsNo = static_cast<int16_t>(r.integer(fObsNo, 1, maxSights));
      s.included = r.yesNo(fIncluded);
      if (!r.fault.empty()) return where + r.fault;
      // A sight logged again (a rework) takes the place of its earlier record.
      bool replaced = false;
      for (std::size_t k = 0; k < pending.size(); ++k)
        if (pending[k].obsNo == s.obsNo) pending[k] = s, pendingLines[k] = lineNumber, replaced = true;
      if (!replaced) pending.push_back(s), pendingLines.push_back(lineNumber);
      // The fix takes the conditions of the last sight read before it.
      pendingConditions = c;
    } else if (record == "fix") {
      FixData f;
      f.fixDate = r.date(fDate);
      f.fixTime = r.time(fTime);
      f.FixLat = r.real(fLatitude, -90, 90);
      f.FixLong = r.real(fLongitude, -180, 180);
      // The sentinel itself passes this range, so a blank or a logged sentinel both mean no error
      // is known.
      f.posError = r.optionalReal(fStandardError, noStandardError, 1e6, noStandardError);
      // Negative values other than the sentinel are refused.
      if (f.posError < 0 && f.posError != noStandardError) r.refuse(fStandardError, "is out of range: " + r.text(fStandardError));
      f.course = r.real(fCourse, 0, 360);
      f.speed = r.real(fSpeed, 0, maxSpeedKnots);
      const int iterations = r.integer(fIterations, 0, 100);
      f.DRLat = r.real(fDrLatitude, -90, 90);
      // The range allows plus or minus 90, so a pole is refused here.
      if (r.fault.empty() && std::fabs(f.DRLat) == 90) r.refuse(fDrLatitude, "is out of range: " + r.text(fDrLatitude) + " (a pole)");
      f.DRLong = r.real(fDrLongitude, -180, 180);
      f.latError = r.optionalReal(fLatitudeError, 0, 1e6, 0);
      f.longError = r.optionalReal(fLongitudeError, 0, 1e6, 0);
      f.iterate = r.yesNo(fIterate);
      if (!r.fault.empty()) return where + r.fault;
      // A fix record with no sights before it is an error, not a fix with no sights.
      if (pending.empty()) return where + "a fix with no sights logged before it";
      last.fix = f;
      last.iterations = iterations;
      last.conditions = pendingConditions;
      last.sights = pending;
      last.sightLines = pendingLines;
      last.firstForm = form == LogForm::first;
      haveFix = true;
      // Clearing here means the next fix gets only the sights logged after this one.
      pending.clear();
      pendingLines.clear();
    } else {
      return where + "field record is neither sight nor fix: \"" + shownField(record) + "\"";
    }
  }
  // An empty text has no header line at all.
  if (lineNumber == 0) return "line 1: not a sight log (the file is empty)";
  // A log holding sights but no fix record cannot be taken up.
  if (!haveFix) return "line " + std::to_string(lineNumber) + ": no fix in the log";
  return "";
}

namespace {

// The log being written: where, in which form, the end of its last whole record, the fix
// number to give next, and whether the last write failed.
struct OpenLog {
  std::string path;
  int fd = -1;
  LogForm form = LogForm::current;
  int nextFixId = 1;
  bool failing = false;
  dev_t device = 0;
  ino_t inode = 0;
};
// The one log all writes go to; its path stays empty until openSightLog succeeds.
OpenLog theLog;

std::string reasonOf(int error) { return std::strerror(error); }

// Writes all of `bytes` at the end of the file and syncs it; on any failure the file is cut
// back to `wholeEnd` and the reason returned.
std::string appendWhole(int fd, off_t wholeEnd, const std::string& bytes) {
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (error == 0) return "";
  // If the cut itself fails, both reasons are given, since the file may now end in a partial
  // record.
  if (::ftruncate(fd, wholeEnd) != 0) return reasonOf(error) + "; the cut record could not be taken back";
  return reasonOf(error);
}

// Opens the log's file and reads what it holds: its form and the next fix number. A record
// cut short at its end (a crash) is cut off, so that the next one starts on a line of its own.
std::string openLogFile(OpenLog& log) {
  struct stat info {};
  const bool exists = ::stat(log.path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return log.path + " is a directory";
  if (exists && !S_ISREG(info.st_mode)) return log.path + " is not a regular file";
  const int fd = ::open(log.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return log.path + " cannot be written: " + reasonOf(errno);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  std::string problem;
  if (text.empty()) {
    log.form = LogForm::current;
    // A cut point of 0 means a failed header write leaves the file empty again.
    problem = appendWhole(fd, 0, currentHeader + "\n");
  } else {
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first == currentHeader) log.form = LogForm::current;
    else if (first == firstHeader) log.form = LogForm::first;
    else problem = log.path + " is not a sight log (its first line is not the log's header)";
    if (problem.empty() && text.back() != '\n') {
      const std::size_t lastEnd = text.rfind('\n');
      // With no newline anywhere, the whole file is an unterminated first line.
      if (lastEnd == std::string::npos) problem = log.path + " holds a header cut short";
      else if (::ftruncate(fd, static_cast<off_t>(lastEnd + 1)) != 0) problem = log.path + " cannot be written: " + reasonOf(errno);
      else text.resize(lastEnd + 1);
    }
    int fixes = 0;
    // Counts lines that start with "fix,": a header and two fix lines give nextFixId 3, the number
    // logComputedFix will use next.
    for (std::size_t at = text.find("\nfix,"); at != std::string::npos; at = text.find("\nfix,", at + 1)) ++fixes;
    log.nextFixId = fixes + 1;
  }
  if (!problem.empty()) {
    ::close(fd);
    // A bare reason from appendWhole gets the path prefix; messages already starting with the path
    // are returned as they are.
    return problem.rfind(log.path, 0) == 0 ? problem : log.path + " cannot be written: " + problem;
  }
  struct stat opened {};
  ::fstat(fd, &opened);
  log.fd = fd;
  log.device = opened.st_dev;
  log.inode = opened.st_ino;
  return "";
}

// The path no longer names the file held open (removed, or its directory gone): what is
// written there would be lost with it.
bool fileGoneFromPath(const OpenLog& log) {
  struct stat now {};
  return ::stat(log.path.c_str(), &now) != 0 || now.st_dev != log.device || now.st_ino != log.inode;
}

// With no log open, the outcome stays written with no notice. A vanished file is closed and the
// path reopened, which creates a new log with a header. After a failed open, fd stays -1, so every
// later call tries again.
LogOutcome writeRecords(const std::vector<std::vector<std::string>>& records) {
  LogOutcome outcome;
  if (theLog.path.empty()) return outcome;
  std::string problem;
  if (theLog.fd >= 0 && fileGoneFromPath(theLog)) {
    ::close(theLog.fd);
    theLog.fd = -1;
  }
  if (theLog.fd < 0) {
    problem = openLogFile(theLog);
    const std::string prefix = theLog.path + " cannot be written: ";
    // The notice below names the path itself, so the prefix is removed to avoid saying it twice.
    if (problem.rfind(prefix, 0) == 0) problem.erase(0, prefix.size());
  }
  if (problem.empty()) {
    std::string bytes;
    // All records go into one buffer and one appendWhole call, so a fix and its sights are kept or
    // cut back together.
    for (const std::vector<std::string>& r : records) bytes += joined(r, theLog.form) + "\n";
    struct stat info {};
    // The current size is the cut point if the append fails.
    if (::fstat(theLog.fd, &info) != 0) problem = reasonOf(errno);
    else problem = appendWhole(theLog.fd, info.st_size, bytes);
  }
  outcome.written = problem.empty();
  // Notices are given only on a change: the first failure, and the first success after failures.
  if (!outcome.written && !theLog.failing)
    outcome.notice = "Sight log " + theLog.path + ": cannot write (" + problem + "); sights are no longer logged";
  if (outcome.written && theLog.failing) outcome.notice = "Sight log " + theLog.path + ": sights are logged again";
  theLog.failing = !outcome.written;
  return outcome;
}

} // namespace

// Works on a local OpenLog and replaces theLog only on success, so a failed open leaves the
// earlier log in use.
std::string openSightLog(const std::string& path) {
  OpenLog log;
  log.path = path;
  const std::string problem = openLogFile(log);
  if (problem.empty()) theLog = log;
  return problem;
}

// A fixId of 0 leaves Hc, Zn and the intercept blank.
LogOutcome logSight(const Sight& sight, const ObsCorrections& conditions) {
  return writeRecords({sightFields(sight, conditions, 0)});
}

// Sights are taken from Sights[1] to Sights[sightCount] and share one fix_id with the fix.
// nextFixId advances only after a successful write, so a failed write reuses the number, keeping
// it in step with the count openLogFile makes from the file.
LogOutcome logComputedFix(int iterations) {
  if (theLog.path.empty()) return {};
  const int fixId = theLog.nextFixId;
  std::vector<std::vector<std::string>> records;
  for (int k = 1; k <= sightCount; ++k) records.push_back(sightFields(Sights[k], obsCorrections, fixId));
  records.push_back(fixFields(fixData, iterations, fixId));
  const LogOutcome outcome = writeRecords(records);
  if (outcome.written) ++theLog.nextFixId;
  return outcome;
}

void sayLogOutcome(const LogOutcome& outcome) {
  if (outcome.notice.empty()) return;
  // On a line of its own at the foot of the screen, held until a key: the pages that follow
  // would take a bottom-row message away unread.
  constexpr std::size_t columns = 79;
  // Each row starts with a space, including the rows a wrap continues onto.
  std::string text = " " + outcome.notice;
  // A long path is named by its file alone, and what is still too long for a row is broken
  // between words, never inside one.
  if (const std::size_t at = text.find(theLog.path); text.size() > columns && at != std::string::npos)
    text.replace(at, theLog.path.size(), std::filesystem::path(theLog.path).filename().string());
  console::putLine();
  while (text.size() > columns) {
    // Breaks at the last space at or before column 79. A word with no space before it is cut at
    // column 79, and the space at a break is dropped.
    std::size_t cut = text.rfind(' ', columns);
    if (cut == std::string::npos || cut == 0) cut = columns;
    console::putLine(text.substr(0, cut));
    text = " " + text.substr(cut + (text[cut] == ' ' ? 1 : 0));
  }
  console::putLine(text);
  // Waits for a key so the notice is read before the next page.
  console::readKeyAtPause();
}

// Clears the fix state and all sight slots from 1 to maxSights before loading the logged sights,
// at most maxSights of them. It then sets the noFix, noCorrections and noSights flags to false.
// The current place is taken from the logged DR position, not from the computed fix.
void takeUpLoggedFix(const LoggedFix& logged) {
  resetFixState();
  fixData = logged.fix;
  obsCorrections = logged.conditions;
  sightCount = 0;
  for (int k = 1; k <= maxSights; ++k) clearSight(k);
  for (const Sight& s : logged.sights) {
    if (sightCount >= maxSights) break;
    Sights[++sightCount] = s;
  }
  noFix = noCorrections = noSights = false;
  // The places offered by the other menus follow the fix, as after one taken in the session.
  CurLat = logged.fix.DRLat;
  CurLong = logged.fix.DRLong;
}

} // namespace fix
