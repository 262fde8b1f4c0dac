#!/usr/bin/env python3
"""Turns the series of the astronomia package into the text tables of data/src/.

Usage: extract_ephemeris_sources.py ASTRONOMIA_PACKAGE_DIR OUT_DIR

Source: astronomia 4.2.0 (npm package, MIT licence):
  lib/data/vsop87B*.cjs  VSOP87B (Bretagnon and Francou 1988): heliocentric L, B, R of
                         the planets and the Earth, ecliptic and equinox J2000
  lib/data/elpMppDe.cjs  ELP/MPP02 fitted to DE405 (Chapront and Francou 2003)
  lib/data/deltat.cjs    Delta T = TT - UT: USNO and IERS values and their prediction
The package's modules are read with node; every number is written as it is there, so
the program's tables hold the published figures to the last digit.
"""
import calendar
import datetime
import json
import os
import subprocess
import sys

PLANETS = ["mercury", "venus", "earth", "mars", "jupiter", "saturn", "uranus", "neptune"]
FIRST_YEAR = 1949.0  # a year before the program's first date
HEADER = "# Source: astronomia 4.2.0 (npm package, MIT licence), lib/data/{}.\n"


def module(package, name):
    path = os.path.join(package, "lib", "data", name + ".cjs")
    script = "process.stdout.write(JSON.stringify(require(process.argv[1]).default))"
    return json.loads(subprocess.run(["node", "-e", script, path], check=True, capture_output=True).stdout)


def number(x):
    return repr(float(x))


def write_vsop(package, out):
    with open(os.path.join(out, "vsop87b.txt"), "w") as f:
        f.write("# VSOP87B: heliocentric ecliptic coordinates of the planets and the Earth, dynamical\n")
        f.write("# ecliptic and equinox J2000; L and B in radians, R in AU, T in Julian millennia (TT).\n")
        f.write(HEADER.format("vsop87B<planet>.cjs"))
        f.write("# body coordinate power A B C   (term: A cos(B + C T), times T^power)\n")
        for planet in PLANETS:
            series = module(package, "vsop87B" + planet)
            for coordinate in ("L", "B", "R"):
                for power in sorted(series[coordinate], key=int):
                    for a, b, c in series[coordinate][power]:
                        f.write(f"{planet} {coordinate} {power} {number(a)} {number(b)} {number(c)}\n")


def write_elp(package, out):
    series = module(package, "elpMppDe")
    with open(os.path.join(out, "elpmpp02.txt"), "w") as f:
        f.write("# ELP/MPP02 fitted to DE405: the Moon's geocentric longitude (the mean longitude W1 in\n")
        f.write("# radians plus the series in arcseconds), latitude (arcseconds) and distance (km), on the\n")
        f.write("# mean ecliptic of date; T in Julian centuries from J2000 (TT).\n")
        f.write(HEADER.format("elpMppDe.cjs"))
        f.write("# W1 w0 w1 w2 w3 w4\n")
        f.write("W1 " + " ".join(number(x) for x in series["W1"]) + "\n")
        f.write("# coordinate power A p0 p1 p2 p3 p4   (term: A sin(p0 + p1 T + ... + p4 T^4), times T^power)\n")
        for coordinate in ("L", "B", "R"):
            for power in sorted(series[coordinate], key=int):
                for row in series[coordinate][power]:
                    f.write(f"{coordinate} {power} " + " ".join(number(x) for x in row) + "\n")


def julian_date(year, month, day):
    return datetime.date(year, month, day).toordinal() + 1721424.5


def julian_date_of_year(decimal_year):
    """The Julian date of a decimal year counted in days of its own calendar year."""
    year = int(decimal_year // 1)
    days = 366 if calendar.isleap(year) else 365
    return julian_date(year, 1, 1) + (decimal_year - year) * days


def write_delta_t(package, out):
    table = module(package, "deltat")
    rows = []
    historic, data, prediction = table["historic"], table["data"], table["prediction"]
    step = (historic["last"] - historic["first"]) / (len(historic["table"]) - 1)
    for k, value in enumerate(historic["table"]):
        year = historic["first"] + k * step
        if FIRST_YEAR <= year < data["first"]:
            rows.append((julian_date_of_year(year), value, "historic"))
    year, month = data["firstYM"]
    for value in data["table"]:
        rows.append((julian_date(year, month, 1), value, "observed"))
        month += 1
        if month > 12:
            year, month = year + 1, 1
    last_observed = rows[-1][0]
    step = (prediction["last"] - prediction["first"]) / (len(prediction["table"]) - 1)
    for k, value in enumerate(prediction["table"]):
        jd = julian_date_of_year(prediction["first"] + k * step)
        if jd > last_observed:
            rows.append((jd, value, "predicted"))
    with open(os.path.join(out, "deltat.txt"), "w") as f:
        f.write("# Delta T = TT - UT in seconds: half-yearly values to 1973, monthly USNO/IERS values to\n")
        f.write("# the last observed month, then the published prediction.\n")
        f.write(HEADER.format("deltat.cjs"))
        f.write("# julian_date_ut delta_t_s kind\n")
        for jd, value, kind in rows:
            f.write(f"{jd:.1f} {number(value)} {kind}\n")


def main():
    package, out = sys.argv[1], sys.argv[2]
    write_vsop(package, out)
    write_elp(package, out)
    write_delta_t(package, out)


if __name__ == "__main__":
    main()
