#!/bin/sh
# The Debian packages holding the shared libraries a program links directly, as a
# Depends line: tools/debian_depends.sh PROGRAM
set -eu
arch=$(gcc -print-multiarch)
for library in $(objdump -p "$1" | awk '/NEEDED/ {print $2}'); do
  for dir in /usr/lib/$arch /lib/$arch; do
    package=$(dpkg -S "$dir/$library" 2>/dev/null | cut -d: -f1)
    [ -n "$package" ] && break
  done
  [ -n "${package:-}" ] && echo "$package"
  package=
done | sort -u | paste -sd, | sed 's/,/, /g'
