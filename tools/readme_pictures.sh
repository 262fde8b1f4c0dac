#!/bin/sh
# Makes the README's chart pictures with the real program: it runs in an xterm on a
# virtual display (Xvfb), keys are typed with xdotool, F10 saves the chart as PNG and
# ImageMagick captures the terminal showing the same chart with symbols.
# Needs xvfb, xterm, xdotool, imagemagick and fonts-dejavu-core.
# Usage: tools/readme_pictures.sh [build directory]   (writes into docs/)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=$here/docs
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:77
sleep 1

cd "$work"
# 80 x 25, the program's own screen size: the terminal picture shows what a navigator
# sees in an ordinary terminal without pixel graphics.
xterm -geometry 80x25 -fa "DejaVu Sans Mono" -fs 13 -T korvanix-pictures \
  -e env KORVANIX_GRAPHICS=terminal "$build/korvanix" &
sleep 2
window=$(xdotool search --name korvanix-pictures | head -n 1)
say() { xdotool windowfocus --sync "$window" type --delay 40 "$1"; sleep "${2:-0.6}"; }
key() { xdotool windowfocus --sync "$window" key "$1"; sleep "${2:-0.6}"; }

sleep 2
say n 1; say n 1; say n 1; say n 2
# Visible bodies at evening twilight in mid-Atlantic (45 N 30 W, 11 March 2026 at
# 20:20 UT): all stars, with the chart.
say 3 1
say "45"; key Return; say 0; key Return; say N
say "30"; key Return; say 0; key Return; say W
say "11"; key Return; say 3; key Return; say 2026; key Return
say "20"; key Return; say 20; key Return; say 0; key Return
say y
key Return 3
# Figure lines, the named stars' names, then draw.
say i; say q; say " " 3
key F10 2
cp korvanix-chart-1.png "$out/sky-view.png"
key space 3
timeout 30 import -window "$window" "$out/sky-view-terminal.png"
key Escape 1
