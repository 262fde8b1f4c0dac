#!/usr/bin/python3
"""Takes up mutated sight logs with the real korvanix (--replay) in a pseudo-terminal.

Each run writes a log made from a navigator's three-star session (in the log's current form
or its first form) and mutates it from a fixed seed: bytes flipped, the file cut anywhere,
lines dropped, doubled or swapped, line ends changed, and fields set to edge values (nan,
inf, -90, 360, 1e308, empty, control characters, escape sequences, a 10 MB field). The
program is started with --replay on it, the data questions answered, a refusal or a notice
page passed with a key, and X typed at the menu. A run fails on:
  - a crash, an exit status other than 0, or a hang (nothing drawn for 10 s);
  - "nan" or "inf" drawn, an escape sequence shown as text, a control character read from
    the log drawn as it is, a time drawn as -9223372036854775808, a quoted field over 40
    characters, or the fix computation's internal lines ("out of range", "Iterated Fix");
  - a line read that echoes what is typed after a refusal (the menu must come back).
Usage: fuzz_replay.py --binary build/korvanix --logs N [--seed S] [--quiet]
"""
import argparse
import os
import random
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fuzz_keys import Fault, Run  # noqa: E402

LOGGED_FIX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "three_star_fix.csv")
EDGE_VALUES = ["nan", "NAN", "-nan", "inf", "-inf", "-90", "90", "-180", "180", "360", "-360", "720", "1e308",
               "-1e308", "0", "", "yes", "no", "19:31:NAN", "24:00:00", "2026-02-30", "1949-12-31", "\r", "\b\b\b",
               "\x1b[2J", "\x1b]0;title\x07", "\x00", "\"", "\"\"", ",", "\u00c5lesund", "\xff\xfe", "-6", "31",
               "99999", "5", "68", "69", "80", "0.0000001"]
LONG_FIELD = "7" * (10 << 20)
# What must never reach the screen.
FORBIDDEN = [re.compile(rb"-9223372036854775808"), re.compile(rb"out of range\s*$", re.M),
             re.compile(rb"Iterated Fix"), re.compile(rb"[0-9x]{41}")]
# Control characters the program's own drawing does not use (it sends CSI sequences, the
# bell, carriage returns, line feeds, backspaces, and a CAN before it gives the terminal back).
RAW_CONTROL = re.compile(rb"[\x00-\x06\x0b\x0c\x0e-\x17\x19\x1a\x1c-\x1f\x7f]")


class ReplayRun(Run):
    """A refusal quotes the bad field ("19:31:NAN"): what stands between quotes is the log's
    text, not a figure the program worked out, and is left out of the check for nan."""

    def check(self, output):
        super().check(re.sub(rb'"[^"\n]*"', b'""', output))


def current_form(first_form_text):
    """The log in its current form: units in the column names, fix_id, blanks for figures not
    yet known. Built from the first form's rows as the program writes them."""
    names = {"hs": "hs_deg", "index_error": "index_error_min", "height_of_eye": "height_of_eye_m",
             "temperature": "temperature_c", "pressure": "pressure_mb", "ho": "ho_deg", "gha": "gha_deg",
             "dec": "dec_deg", "hp": "hp_deg", "sd": "sd_deg", "hc": "hc_deg", "zn": "zn_deg",
             "intercept": "intercept_nm", "latitude": "latitude_deg", "longitude": "longitude_deg",
             "standard_error": "standard_error_nm", "course": "course_deg", "speed": "speed_kn",
             "dr_latitude": "dr_latitude_deg", "dr_longitude": "dr_longitude_deg",
             "latitude_error": "latitude_error_min", "longitude_error": "longitude_error_min"}
    lines = first_form_text.rstrip("\n").split("\n")
    header = lines[0].split(",")
    out = [",".join([header[0], "fix_id"] + [names.get(h, h) for h in header[1:]])]
    fixes = sum(1 for l in lines if l.startswith("fix,"))
    for line in lines[1:]:
        fields = line.split(",")
        taken = fields[0] == "sight" and fields[header.index("hc")] == "0"
        if taken:
            for name in ("hc", "zn", "intercept"):
                fields[header.index(name)] = ""
        fix_id = "" if taken else str(fixes)
        out.append(",".join([fields[0], fix_id] + fields[1:]))
    return "\n".join(out) + "\n"


def mutate(rng, text):
    lines = text.split("\n")
    for _ in range(rng.randint(1, 3)):
        r = rng.random()
        k = rng.randrange(1, max(2, len(lines) - 1))
        if r < 0.45:  # a field set to an edge value
            fields = lines[k].split(",")
            value = LONG_FIELD if rng.random() < 0.01 else rng.choice(EDGE_VALUES)
            fields[rng.randrange(len(fields))] = value
            lines[k] = ",".join(fields)
        elif r < 0.55:  # a line dropped, doubled or swapped
            choice = rng.random()
            if choice < 0.4 and len(lines) > 2:
                del lines[k]
            elif choice < 0.7:
                lines.insert(k, lines[k])
            elif len(lines) > 3:
                j = rng.randrange(1, len(lines) - 1)
                lines[k], lines[j] = lines[j], lines[k]
        elif r < 0.65:  # carriage returns
            lines[k] += "\r"
        else:
            break
    data = "\n".join(lines).encode("utf-8", "surrogateescape")
    r = rng.random()
    if r < 0.3:  # bytes flipped
        data = bytearray(data)
        for _ in range(rng.randint(1, 4)):
            at = rng.randrange(len(data))
            data[at] ^= 1 << rng.randrange(8)
        data = bytes(data)
    elif r < 0.5:  # the file cut anywhere (a crash while a record was written)
        data = data[:rng.randrange(len(data) + 1)]
    return data


def replay(binary, workdir, data, index):
    path = os.path.join(workdir, "log%d.csv" % (index % 4))
    with open(path, "wb") as f:
        f.write(data)
    # No charts are drawn here, and without them the program asks the terminal nothing.
    run = ReplayRun(binary, "", workdir, None, ["--replay", path], graphics="none")
    drawn = b""
    try:
        # The four data questions, each a one-key No.
        for question in (b"Port", b"Ocean", b"City", b"resolution"):
            run.answer(question, b"n")
        # A refusal or a notice waits on a page of its own: a key goes on once it is drawn.
        # The terminal is drawn by changes, so its words may not all be sent again: the page
        # is known by the program drawing no more text before the menu.
        page, nudges, quiet_since = b"", 0, time.monotonic()
        while b"choice" not in page:
            got = run.read(0.05)
            drawn += got
            page += got
            if re.sub(rb"\x1b\[[0-9;?>]*[A-Za-z]|\s", b"", got):  # text, not the cursor blinking
                quiet_since = time.monotonic()
            elif time.monotonic() - quiet_since > 0.5:
                if nudges == 3 or not run.alive():
                    raise Fault("the menu did not come; the last text drawn: %r" % drawn[-300:])
                if os.environ.get("FUZZ_DEBUG"):
                    print("nudge after %r" % re.sub(rb"\x1b\[[0-9;?>]*[A-Za-z]", b"|", page)[-400:])
                run.send(b" ")
                nudges += 1
                page, quiet_since = b"", time.monotonic()
        taken_up = b"taken up from" in drawn
        run.send(b"X")
        deadline = time.monotonic() + 10
        while run.alive() and time.monotonic() < deadline:
            drawn += run.read(0.05)
        if run.alive():
            raise Fault("X did not end the program")
        status = run.status
        if os.WIFSIGNALED(status):
            raise Fault("killed by signal %d" % os.WTERMSIG(status))
        if os.WEXITSTATUS(status) != 0:
            raise Fault("exit status %d" % os.WEXITSTATUS(status))
        plain = re.sub(rb"\x1b\[[0-9;?>]*[A-Za-z]|\x1b_[^\x1b]*\x1b\\", b"", drawn)
        for pattern in FORBIDDEN:
            found = pattern.search(plain)
            if found:
                raise Fault("drawn: %r" % plain[max(0, found.start() - 60):found.end() + 20])
        raw = RAW_CONTROL.search(plain)
        if raw:
            raise Fault("a raw control character drawn: %r" % plain[max(0, raw.start() - 40):raw.end() + 20])
        return taken_up
    finally:
        run.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--logs", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with open(LOGGED_FIX) as f:
        first_form = f.read()
    bases = [first_form, current_form(first_form)]
    taken = 0
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="korvanix-replay-fuzz-") as workdir:
        for index in range(args.logs):
            data = mutate(rng, rng.choice(bases))
            try:
                taken += replay(os.path.abspath(args.binary), workdir, data, index)
            except Fault as fault:
                kept = os.path.join(tempfile.gettempdir(), "korvanix-replay-fault-%d.csv" % index)
                with open(kept, "wb") as f:
                    f.write(data[:100000])
                print("log %d (seed %d): %s\n  the log: %s" % (index, args.seed, fault, kept))
                print("0 passed, 1 failed")
                return 1
            if not args.quiet and (index + 1) % 100 == 0:
                print("%d logs, %d taken up, %.0f s" % (index + 1, taken, time.monotonic() - started), flush=True)
    print("%d logs replayed, %d fixes taken up, %d refused, in %.0f s" %
          (args.logs, taken, args.logs - taken, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
