#!/usr/bin/python3
"""Drives the real korvanix in a pseudo-terminal with random and biased keys.

Each run starts the program under libfaketime at a date from 1950 to 2050 (the edges
included), answers nothing in particular and types keys from a fixed seed: menu choices,
plausible and absurd numbers, signs, unit letters, cursor and function keys, Esc, Enter,
Ctrl-C, stray bytes. Two runs in three first visit charts from the menu (drawn with
symbols in the terminal): the world map, the plotting sheet and the sky view of the fix
of a logged three-star session taken up with --replay, or the world map and the sky view
of a place typed in. They type the charts' own keys there (rotation, ranges, names, help
pages, the cross-hair, F10 to save the picture) before they go on at random. A run ends
when the program ends; the next one starts. It fails on:
  - a crash (death by a signal) or an exit status other than 0 (the navigator's end);
  - a hang: nothing drawn for 10 s after Esc or Enter, nor after a few more keys;
  - "nan" or "inf" drawn, or an escape sequence shown as text;
  - the terminal not given back as it was (canonical, signals on, echo off as the
    harness set it) after the program ended.
The figures at the end: keys, runs, keys typed with a chart on screen, pictures saved.
Usage: fuzz_keys.py --binary build/korvanix --keys N [--seed S] [--quiet]
"""
import argparse
import glob
import os
import pty
import random
import re
import select
import signal
import sys
import tempfile
import termios
import time

HANG_SECONDS = 10.0
# A chart is on screen once this many block symbols have been drawn since it was asked for.
CHART_SYMBOLS = 200
BLOCK_SYMBOLS = re.compile("[\u2580-\u259f]")

# What the program itself sends: CSI sequences (cursor, colours, modes, its questions to
# the terminal), the graphics query (an APC string) and the bell.
PROGRAM_SEQUENCE = re.compile(rb"\x1b\[[0-9;?>]*[A-Za-z]|\x1b_[^\x1b]*\x1b\\|\x07")
INCOMPLETE_SEQUENCE = re.compile(rb"\x1b(\[[0-9;?>]*|_[^\x1b]*\x1b?)?$")
NUMBER_FAULT = re.compile(rb"(?<![A-Za-z])-?(nan|inf)(?![A-Za-z])", re.IGNORECASE)
SHOWN_SEQUENCE = re.compile(rb"\x1b|\^\[|\[[0-9;]{1,}[~A-HJKP-Sm]")
# A navigator's logged fix to take up, so that Show Fix and its plotting sheet are there.
LOGGED_FIX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "three_star_fix.csv")
# What the runs visit first, in turn: the world map, the plotting sheet and the sky view
# of the logged fix; the world map and the sky view of a place typed in; or nothing. The
# sky view comes last: leaving it goes on to its listing's questions.
PLANS = [["world map", "plotting sheet", "sky view"], ["world map", "sky view"], []]
CHARTS = ["world map", "sky view", "plotting sheet"]

CURSOR_KEYS = [b"\x1b[A", b"\x1b[B", b"\x1b[C", b"\x1b[D", b"\x1b[H", b"\x1b[F", b"\x1b[1~", b"\x1b[4~",
               b"\x1b[2~", b"\x1b[3~", b"\x1b[5~", b"\x1b[6~", b"\x1bOP", b"\x1bOQ", b"\x1b[15~", b"\x1b[24~",
               b"\x1b[1;5C", b"\x1b[[A"]


def libfaketime():
    found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1") + glob.glob("/usr/lib/faketime/libfaketime.so.1")
    return found[0] if found else None


def random_date(rng):
    edges = ["1950-01-01 00:00:00", "1950-01-01 00:00:30", "2050-12-31 23:59:30", "2050-12-31 23:59:59",
             "2000-02-29 12:00:00", "1999-12-31 23:59:50"]
    if rng.random() < 0.3:
        return rng.choice(edges)
    year = rng.randint(1950, 2050)
    return "%04d-%02d-%02d %02d:%02d:%02d" % (year, rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23),
                                              rng.randint(0, 59), rng.randint(0, 59))


F_KEYS = {1: b"\x1bOP", 4: b"\x1bOS", 5: b"\x1b[15~", 6: b"\x1b[17~", 10: b"\x1b[21~"}
CHART_LETTERS = b"AaSsKkLlGgQqXxIiJjMmPpOoTtDdUuZz-0123456789 "


def chart_keys(rng):
    """One burst of the keys the charts hold, now and then one they do not (a help page)."""
    r = rng.random()
    if r < 0.02:
        return F_KEYS[10]  # F10: the picture saved
    if r < 0.30:
        return rng.choice(CURSOR_KEYS[:8])
    if r < 0.75:
        return rng.choice(CHART_LETTERS).to_bytes(1, "little")
    if r < 0.82:
        return rng.choice([F_KEYS[1], F_KEYS[4], F_KEYS[5], F_KEYS[6]])
    if r < 0.90:  # the cross-hair: a few steps, an identification, and back
        steps = b"".join(rng.choice(CURSOR_KEYS[:8] + [b"f", b"s"]) for _ in range(rng.randint(1, 6)))
        return b"." + steps + rng.choice([b"\r", b"?", b"/"]) + b" "
    if r < 0.95:
        return rng.choice([b"\r", b"\x08", b"\t", b"\x1b[24~", b"?"])
    return str(rng.randint(0, 99)).encode() + b"\r"  # an answer where F6 asks a number


def angle_keys(rng, limit, letters):
    return ("%d\r%d\r" % (rng.randint(0, limit), rng.randint(0, 59))).encode() + rng.choice(letters)


def random_keys(rng):
    """One burst of keys, biased toward what the program asks for."""
    r = rng.random()
    if r < 0.18:
        return rng.choice(b"12345678RSCP0RSC9T").to_bytes(1, "little")
    if r < 0.20:
        return rng.choice([b"X", b"x", b"\x03"])  # the navigator's ends, seldom
    if r < 0.40:
        number = str(rng.choice([0, 1, 5, 10, 12, 23, 30, 45, 59, 60, 89, 90, 91, 179, 180, 181, 359, 360, 361,
                                 1949, 1950, 2050, 2051, rng.randint(-999, 9999)]))
        if rng.random() < 0.3:
            number += "." + str(rng.randint(0, 99))
        return number.encode() + rng.choice([b"\r", b" ", b".", b"/", b":", b""])
    if r < 0.45:
        return b"9" * rng.randint(20, 80) + b"\r"
    if r < 0.55:
        return rng.choice(b"+-NSEWnsewYyNnFfPpAaCcKkMmQqZzJjTt").to_bytes(1, "little")
    if r < 0.65:
        return rng.choice(CURSOR_KEYS)
    if r < 0.75:
        return b"\x1b"
    if r < 0.90:
        return rng.choice([b"\r", b"\r", b" ", b"\x08", b"\x7f", b"\x19", b"\t"])
    if r < 0.95:
        return b"\x1b[" + b"9" * rng.randint(30, 80)  # a paste or a report of a broken terminal
    return bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 4)))


class Fault(Exception):
    pass


def forget_stale_clock_memory(pid):
    """libfaketime keeps shared memory named after the process id and refuses to start
    (exit 1) when that name is already taken. A run killed before it could clean up leaves
    its name behind, and a later process given the same id would then die at start; the
    name belongs to this pid now, so whatever stands there is stale."""
    for name in ("/dev/shm/faketime_shm_%d" % pid, "/dev/shm/sem.faketime_sem_%d" % pid):
        try:
            os.unlink(name)
        except OSError:
            pass


class Run:
    def __init__(self, binary, date, workdir, preload, arguments, graphics="terminal"):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # No echo from the terminal itself: keys typed after the program ended must
            # not be taken for what it drew. The program must give back exactly these modes.
            modes = termios.tcgetattr(0)
            modes[3] &= ~termios.ECHO
            termios.tcsetattr(0, termios.TCSANOW, modes)
            os.chdir(workdir)
            # The charts are drawn with symbols in this terminal. The monotonic clock stays
            # the system's: before 1970 libfaketime would turn it negative.
            env = dict(os.environ, TERM="xterm-256color", TZ="UTC", KORVANIX_GRAPHICS=graphics,
                       FAKETIME="@" + date, FAKETIME_DONT_RESET="1", FAKETIME_DONT_FAKE_MONOTONIC="1")
            for name in ("COLORTERM", "DISPLAY", "WAYLAND_DISPLAY"):
                env.pop(name, None)
            if preload:
                env["LD_PRELOAD"] = preload
                forget_stale_clock_memory(os.getpid())
            os.execve(binary, [binary] + arguments, env)
        import fcntl
        import struct
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.pending = b""  # the start of a sequence still arriving
        self.context = b""  # the last characters drawn, for a word split between reads
        self.recent = b""  # the last text drawn, to wait for a prompt
        self.symbols = 0  # block symbols drawn since the count was last set to 0
        self.last_output = time.monotonic()
        self.status = None

    def read(self, timeout):
        got = b""
        end = time.monotonic() + timeout
        while True:
            left = max(0.0, end - time.monotonic())
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.reap(block=True)
                break
            got += chunk
            timeout = 0
            end = time.monotonic()
        if got:
            self.last_output = time.monotonic()
            self.check(got)
        return got

    def check(self, output):
        data = self.pending + output
        # A sequence cut off at the end of a read is checked with the next read.
        cut = INCOMPLETE_SEQUENCE.search(data)
        self.pending = data[cut.start():] if cut else b""
        data = data[:cut.start()] if cut else data
        text = self.context + PROGRAM_SEQUENCE.sub(b"", data)
        if NUMBER_FAULT.search(text):
            raise Fault("nan or inf drawn: %r" % NUMBER_FAULT.search(text).group(0))
        shown = SHOWN_SEQUENCE.search(text)
        if shown:
            raise Fault("an escape sequence shown: %r" % text[max(0, shown.start() - 20):shown.end() + 20])
        self.context = text[-8:]
        self.recent = (self.recent + text)[-4000:]
        self.symbols += len(BLOCK_SYMBOLS.findall(text.decode("utf-8", "replace")))

    def wait_for(self, prompt, timeout=HANG_SECONDS):
        """Reads until `prompt` is drawn (True), the program ends or the time is up."""
        end = time.monotonic() + timeout
        while prompt not in self.recent:
            if time.monotonic() > end or not self.alive():
                return False
            self.read(0.05)
        self.recent = b""
        return True

    def answer(self, prompt, keys):
        if not self.wait_for(prompt):
            raise Fault("no %r on screen; the last text drawn: %r" % (prompt, self.recent[-300:]))
        self.send(keys)

    def alive(self):
        if self.status is None:
            self.reap(block=False)
        return self.status is None

    def reap(self, block):
        if self.status is not None:
            return
        try:
            pid, status = os.waitpid(self.pid, 0 if block else os.WNOHANG)
        except ChildProcessError:
            return
        if pid == self.pid:
            self.status = status

    def send(self, data):
        try:
            os.write(self.fd, data)
        except OSError:
            pass

    def terminal_cooked(self):
        try:
            modes = termios.tcgetattr(self.fd)
        except termios.error:
            return True  # the pty is gone with the program: nothing left raw
        return bool(modes[3] & termios.ICANON) and bool(modes[3] & termios.ISIG) and not modes[3] & termios.ECHO

    def close(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self.reap(block=True)
        os.close(self.fd)


def open_chart(run, rng, chart, with_fix):
    """From the main menu to a chart, answering as a navigator would. The terminal is drawn
    by changes, so a prompt is known by a word of it that no earlier text on its row holds."""
    if chart == "plotting sheet":  # after another chart: the menu is there
        run.send(b"7")
        run.answer(b"printer", b" ")  # the report on the screen
        run.answer(b"Standard", b" ")
        run.answer(b"graphics", b"\r")
        return
    world_map = chart == "world map"
    if world_map:
        run.answer(b"choice", b"0")
    else:
        run.send(b"3")
    if with_fix:  # both offer the fix's position (and the sky view its time)
        run.answer(b"position", b"y")
        if not world_map:
            run.answer(b"stars", rng.choice([b"y", b"n"]))
            run.answer(b"graphics", b"\r")
        return
    run.answer(b"Latitude", angle_keys(rng, 80, [b"N", b"S"]))
    run.answer(b"Longitude", angle_keys(rng, 179, [b"E", b"W"]))
    if not world_map:
        run.answer(b"Date", ("%d\r%d\r%d\r" % (rng.randint(1, 28), rng.randint(1, 12),
                                                 rng.randint(1950, 2050))).encode())
        run.answer(b"Time", ("%d\r%d\r0\r" % (rng.randint(0, 23), rng.randint(0, 59))).encode())
        run.answer(b"stars", rng.choice([b"y", b"n"]))
        run.answer(b"graphics", b"\r")


def back_to_menu(run):
    """Esc until the main menu is drawn: the first may only leave a help page or a question
    of the chart. Gives the keys sent."""
    for tries in range(1, 6):
        run.send(b"\x1b")
        if run.wait_for(b"choice", 3.0):
            return tries
    raise Fault("the chart did not end on Esc; the last text drawn: %r" % run.recent[-300:])


def fuzz(binary, keys_wanted, seed, quiet):
    rng = random.Random(seed)
    preload = libfaketime()
    if preload is None:
        print("libfaketime is not installed (package faketime)")
        return 2
    workdir = tempfile.mkdtemp(prefix="korvanix-fuzz-")
    sent = runs = keys_on_chart = 0
    charts_seen = set()
    started = time.monotonic()
    while sent < keys_wanted:
        date = random_date(rng)
        plan = list(PLANS[runs % len(PLANS)])
        with_fix = "plotting sheet" in plan
        run = Run(binary, date, workdir, preload, ["--replay", LOGGED_FIX] if with_fix else [])
        runs += 1
        history = []
        try:
            run.read(1.0)
            # Two runs in three visit charts before keys at random.
            if plan:
                run.answer(b"Read Port data", b"".join(rng.choice([b"y", b"n"]) for _ in range(4)))
            chart, chart_keys_left = None, 0
            quiet_since = None  # an Esc or Enter drew nothing: since when
            probed = False
            while sent < keys_wanted and run.alive():
                if chart_keys_left == 0 and plan:
                    chart = plan.pop(0)
                    open_chart(run, rng, chart, with_fix)
                    run.symbols = 0
                    # A short run still reaches both charts; a long one stays on them.
                    chart_keys_left = min(rng.randint(300, 3000), max(100, keys_wanted // 20))
                if chart_keys_left > 0:
                    chart_keys_left -= 1
                    if chart_keys_left == 0 and plan:
                        sent += back_to_menu(run)
                        continue
                    burst = chart_keys(rng) if chart_keys_left > 0 else b"\x1b"
                    if run.symbols >= CHART_SYMBOLS:
                        keys_on_chart += 1
                        if chart not in charts_seen:  # the first picture of each chart, for certain
                            burst = F_KEYS[10]
                        charts_seen.add(chart)
                else:
                    burst = random_keys(rng)
                run.send(burst)
                history.append(burst)
                history = history[-40:]
                sent += 1
                if run.read(0.002 if rng.random() < 0.95 else 0.03):
                    quiet_since, probed = None, False
                elif burst in (b"\r", b"\x1b") and quiet_since is None:
                    quiet_since = time.monotonic()
                if quiet_since is not None and time.monotonic() - quiet_since > HANG_SECONDS and run.alive():
                    if probed:
                        raise Fault("hang: nothing drawn for %d s after Esc or Enter" % (2 * HANG_SECONDS))
                    run.send(b"1\r\x1b ")  # a choice, an Enter, an Esc: anything that draws
                    quiet_since, probed = time.monotonic(), True
            run.read(0.5)
            if not run.alive() or run.status is not None:
                run.reap(block=True)
                status = run.status
                if os.WIFSIGNALED(status):
                    raise Fault("ended by signal %d" % os.WTERMSIG(status))
                if os.WEXITSTATUS(status) != 0:
                    raise Fault("exit status %d" % os.WEXITSTATUS(status))
                if not run.terminal_cooked():
                    raise Fault("terminal left raw")
        except Fault as fault:
            print("FAULT in run %d (date %s, seed %d) after %d keys: %s" % (runs, date, seed, sent, fault))
            print("last keys: %r" % b"".join(history))
            run.close()
            return 1
        run.close()
        if not quiet and runs % 20 == 0:
            print("%d keys, %d runs, %d with a chart on screen, %.0f s"
                  % (sent, runs, keys_on_chart, time.monotonic() - started), flush=True)
    pictures = len(glob.glob(os.path.join(workdir, "korvanix-chart-*.png")))
    print("fuzz: %d keys in %d runs (%d with a chart on screen, %d pictures saved), %.0f s, no fault (seed %d)"
          % (sent, runs, keys_on_chart, pictures, time.monotonic() - started, seed))
    # A run long enough to open every chart must have seen them all, and saved a picture.
    if keys_wanted >= 2000 and (len(charts_seen) < len(CHARTS) or pictures == 0):
        print("fuzz: the charts were not all reached: %s seen, %d pictures" % (sorted(charts_seen), pictures))
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--keys", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    sys.exit(fuzz(os.path.abspath(args.binary), args.keys, args.seed, args.quiet))


if __name__ == "__main__":
    main()
