#!/usr/bin/env bash
# The committed data files must be what a generator makes from data/src: regenerate into
# a scratch directory and compare the files named byte for byte.
#   check_data.sh GENERATOR REPOSITORY FILE...
# The committed GASH.BIN and ACCURACY.md are put there first: the generators each write
# their own part of them and keep the others'.
set -euo pipefail
generator=$1
repo=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$repo/data/GASH.BIN" "$scratch/GASH.BIN"
cp "$repo/data/ACCURACY.md" "$scratch/ACCURACY.md"
"$generator" "$repo/data/src" "$scratch" >/dev/null
status=0
for f in "$@"; do
  if ! cmp -s "$scratch/$f" "$repo/data/$f"; then
    echo "data/$f differs from what $(basename "$generator") makes of data/src"
    status=1
  fi
done
[ $status = 0 ] && echo "reproduced by $(basename "$generator"): $# files identical"
exit $status
