#include "fix/sight_log.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fix {

const char* const sightLogHeader =
    "record,date,time_ut,body,limb,hs,index_error,height_of_eye,temperature,pressure,ho,gha,dec,hp,sd,hc,zn,"
    "intercept,almanac,latitude,longitude,standard_error,course,speed,iterations,sight_type,body_code,body_no,"
    "obs_no,included,dr_latitude,dr_longitude,latitude_error,longitude_error,iterate";

namespace {

constexpr int fieldCount = 35;
enum Field {
  fRecord, fDate, fTime, fBody, fLimb, fHs, fIndexError, fEye, fTemperature, fPressure, fHo, fGha, fDec, fHp, fSd,
  fHc, fZn, fIntercept, fAlmanac, fLatitude, fLongitude, fStandardError, fCourse, fSpeed, fIterations, fSightType,
  fBodyCode, fBodyNo, fObsNo, fIncluded, fDrLatitude, fDrLongitude, fLatitudeError, fLongitudeError, fIterate
};

std::FILE* logFile = nullptr;

std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

std::string dateText(const astro::CalDate& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", astro::fullYear(d), d.month, d.day);
  return text;
}

std::string timeText(double fractionOfDay) {
  long long ms = std::llround(fractionOfDay * 86400000.0);
  char text[64];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                ms % 1000);
  return text;
}

// A field in quotes when it holds a comma or a quote, as CSV has it.
std::string quoted(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string joined(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + quoted(fields[k]);
  return line;
}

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

const char* fieldName(int field) {
  static std::vector<std::string> names = [] {
    std::vector<std::string> n;
    std::vector<std::string> f;
    splitCsv(sightLogHeader, f);
    return f;
  }();
  return names[static_cast<std::size_t>(field)].c_str();
}

// Reading one record's fields; the first fault is kept with its field.
struct RecordReader {
  const std::vector<std::string>& fields;
  std::string fault;
  double real(int field, double lowest, double highest) {
    if (!fault.empty()) return 0;
    const std::string& text = fields[static_cast<std::size_t>(field)];
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) {
      fault = std::string("field ") + fieldName(field) + " is not a number: \"" + text + "\"";
      return 0;
    }
    if (v < lowest || v > highest) {
      fault = std::string("field ") + fieldName(field) + " is out of range: " + text;
      return 0;
    }
    return v;
  }
  int integer(int field, int lowest, int highest) {
    const double v = real(field, lowest, highest);
    if (fault.empty() && v != std::floor(v))
      fault = std::string("field ") + fieldName(field) + " is not a whole number: " + fields[static_cast<std::size_t>(field)];
    return static_cast<int>(v);
  }
  bool yesNo(int field) {
    const std::string& text = fields[static_cast<std::size_t>(field)];
    if (fault.empty() && text != "yes" && text != "no")
      fault = std::string("field ") + fieldName(field) + " is neither yes nor no: \"" + text + "\"";
    return text == "yes";
  }
  astro::CalDate date(int field) {
    const std::string& text = fields[static_cast<std::size_t>(field)];
    int y = 0, m = 0, d = 0;
    char extra = 0;
    if (fault.empty() && (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 || y < 1950 ||
                          y > 2050 || m < 1 || m > 12 || d < 1 || d > 31))
      fault = std::string("field ") + fieldName(field) + " is not a date from 1950 to 2050: \"" + text + "\"";
    return fault.empty() ? astro::calDateOf(y, m, d) : astro::CalDate{};
  }
  double time(int field) {
    const std::string& text = fields[static_cast<std::size_t>(field)];
    int h = 0, m = 0;
    double s = 0;
    char extra = 0;
    if (fault.empty() && (std::sscanf(text.c_str(), "%2d:%2d:%lf%c", &h, &m, &s, &extra) != 3 || h < 0 || h > 23 ||
                          m < 0 || m > 59 || s < 0 || s >= 60))
      fault = std::string("field ") + fieldName(field) + " is not a time of day: \"" + text + "\"";
    return fault.empty() ? (h * 3600 + m * 60 + s) / 86400 : 0;
  }
};

} // namespace

std::string sightLogRecord(const Sight& s, const ObsCorrections& c) {
  std::vector<std::string> f(fieldCount);
  f[fRecord] = "sight";
  f[fDate] = dateText(s.obsDate);
  f[fTime] = timeText(s.obsTime);
  f[fBody] = s.bodyName;
  f[fLimb] = s.sightType == sunLowerLimb || s.sightType == moonLowerLimb   ? "lower"
             : s.sightType == sunUpperLimb || s.sightType == moonUpperLimb ? "upper"
                                                                           : "";
  f[fHs] = number(s.Hs);
  f[fIndexError] = number(c.indexError);
  f[fEye] = number(c.eyeHeight);
  f[fTemperature] = number(c.airTemp);
  f[fPressure] = number(c.pressure);
  f[fHo] = number(s.Ho);
  f[fGha] = number(s.GHA);
  f[fDec] = number(s.Dec);
  f[fHp] = number(s.HP);
  f[fSd] = number(s.SD);
  f[fHc] = number(s.Hc);
  f[fZn] = number(s.Zn);
  f[fIntercept] = number(s.intercept);
  f[fAlmanac] = s.fromAlmanac ? "yes" : "no";
  f[fSightType] = std::to_string(s.sightType);
  f[fBodyCode] = std::to_string(s.bodyCode);
  f[fBodyNo] = std::to_string(s.bodyNo);
  f[fObsNo] = std::to_string(s.obsNo);
  f[fIncluded] = s.included ? "yes" : "no";
  return joined(f);
}

std::string fixLogRecord(const FixData& x, int iterations) {
  std::vector<std::string> f(fieldCount);
  f[fRecord] = "fix";
  f[fDate] = dateText(x.fixDate);
  f[fTime] = timeText(x.fixTime);
  f[fLatitude] = number(x.FixLat);
  f[fLongitude] = number(x.FixLong);
  f[fStandardError] = number(x.posError);
  f[fCourse] = number(x.course);
  f[fSpeed] = number(x.speed);
  f[fIterations] = std::to_string(iterations);
  f[fDrLatitude] = number(x.DRLat);
  f[fDrLongitude] = number(x.DRLong);
  f[fLatitudeError] = number(x.latError);
  f[fLongitudeError] = number(x.longError);
  f[fIterate] = x.iterate ? "yes" : "no";
  return joined(f);
}

std::string readSightLog(const std::string& text, LoggedFix& last) {
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  bool haveFix = false;
  std::vector<Sight> pending; // sights since the last fix record
  ObsCorrections pendingConditions;
  std::vector<std::string> fields;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (lineNumber == 1) {
      if (line != sightLogHeader) return where + "not a sight log (its first line is not the log's header)";
      continue;
    }
    if (!splitCsv(line, fields)) return where + "a quoted field is not closed";
    if (fields.size() != fieldCount)
      return where + "holds " + std::to_string(fields.size()) + " fields, not " + std::to_string(fieldCount) +
             " (a record cut short?)";
    RecordReader r{fields, {}};
    if (fields[fRecord] == "sight") {
      Sight s;
      s.obsDate = r.date(fDate);
      s.obsTime = r.time(fTime);
      s.bodyName = fields[fBody].substr(0, bodyNameLength);
      s.Hs = r.real(fHs, -90, 180);
      ObsCorrections c;
      c.indexError = r.real(fIndexError, -10, 10);
      c.eyeHeight = r.real(fEye, 0, 100);
      c.airTemp = r.real(fTemperature, -60, 60);
      c.pressure = r.real(fPressure, 0, 1100);
      s.Ho = r.real(fHo, -90, 180);
      s.GHA = r.real(fGha, -360, 720);
      s.Dec = r.real(fDec, -90, 90);
      s.HP = r.real(fHp, -10, 10);
      s.SD = r.real(fSd, -10, 10);
      s.Hc = r.real(fHc, -90, 90);
      s.Zn = r.real(fZn, -360, 720);
      s.intercept = r.real(fIntercept, -1e6, 1e6);
      s.fromAlmanac = r.yesNo(fAlmanac);
      s.sightType = static_cast<uint8_t>(r.integer(fSightType, 0, 7));
      s.bodyCode = static_cast<uint8_t>(r.integer(fBodyCode, 0, 80));
      s.bodyNo = static_cast<int16_t>(r.integer(fBodyNo, 0, 650));
      s.obsNo = static_cast<int16_t>(r.integer(fObsNo, 1, maxSights));
      s.included = r.yesNo(fIncluded);
      if (!r.fault.empty()) return where + r.fault;
      // A sight logged again (a rework) takes the place of its earlier record.
      bool replaced = false;
      for (Sight& p : pending)
        if (p.obsNo == s.obsNo) p = s, replaced = true;
      if (!replaced) pending.push_back(s);
      pendingConditions = c;
    } else if (fields[fRecord] == "fix") {
      FixData f;
      f.fixDate = r.date(fDate);
      f.fixTime = r.time(fTime);
      f.FixLat = r.real(fLatitude, -90, 90);
      f.FixLong = r.real(fLongitude, -360, 360);
      f.posError = r.real(fStandardError, -6, 1e6);
      f.course = r.real(fCourse, 0, 360);
      f.speed = r.real(fSpeed, 0, 100);
      const int iterations = r.integer(fIterations, 0, 100);
      f.DRLat = r.real(fDrLatitude, -90, 90);
      f.DRLong = r.real(fDrLongitude, -360, 360);
      f.latError = r.real(fLatitudeError, -1e6, 1e6);
      f.longError = r.real(fLongitudeError, -1e6, 1e6);
      f.iterate = r.yesNo(fIterate);
      if (!r.fault.empty()) return where + r.fault;
      if (pending.empty()) return where + "a fix with no sights logged before it";
      last.fix = f;
      last.iterations = iterations;
      last.conditions = pendingConditions;
      last.sights = pending;
      haveFix = true;
      pending.clear();
    } else {
      return where + "field record is neither sight nor fix: \"" + fields[fRecord] + "\"";
    }
  }
  if (lineNumber == 0) return "line 1: not a sight log (the file is empty)";
  if (!haveFix) return "line " + std::to_string(lineNumber) + ": no fix in the log";
  return "";
}

std::string openSightLog(const std::string& path) {
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return path + " is a directory";
  if (exists && !S_ISREG(info.st_mode)) return path + " is not a regular file";
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (f == nullptr) return path + " cannot be written: " + std::strerror(errno);
  if (std::ftell(f) == 0 && (std::fprintf(f, "%s\n", sightLogHeader) < 0 || std::fflush(f) != 0)) {
    std::fclose(f);
    return path + " cannot be written: " + std::strerror(errno);
  }
  logFile = f;
  return "";
}

bool sightLogOpen() { return logFile != nullptr; }

namespace {
// The record and its line end, then to the disk: a crash loses at most the record being written.
void writeRecord(const std::string& record) {
  if (logFile == nullptr) return;
  std::fprintf(logFile, "%s\n", record.c_str());
  std::fflush(logFile);
  ::fsync(::fileno(logFile));
}
} // namespace

void logSight(const Sight& sight, const ObsCorrections& conditions) { writeRecord(sightLogRecord(sight, conditions)); }
void logFix(const FixData& fix, int iterations) { writeRecord(fixLogRecord(fix, iterations)); }

void logComputedFix(int iterations) {
  if (logFile == nullptr) return;
  for (int k = 1; k <= sightCount; ++k) logSight(Sights[k], obsCorrections);
  logFix(fixData, iterations);
}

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
}

} // namespace fix
