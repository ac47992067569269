#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with scripts/package (a clean Release build in the folder given,
# or, with --built, the build folder the tests ran in when it is configured as the package is
# built), unpacks it and checks it: the exact file list, the desktop entry, the control fields
# that carry the dependencies, and that the unpacked programs run.
# Usage: check_package.sh <source folder> [--built] <package build folder>
set -euo pipefail
root="$1"
shift
deb="$("$root/scripts/package" "$@" | tail -n 1)"
[ -f "$deb" ] || { echo "scripts/package made no package"; exit 1; }
version="$(sed -n 's/^project(Lumidot VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
case "$(basename "$deb")" in
  "lumidot_${version}-1_$(dpkg --print-architecture).deb") ;;
  *) echo "unexpected package name: $deb"; exit 1 ;;
esac

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

fail=0
expected="$(sort <<'LIST'
usr/bin/lumidot
usr/bin/lumidot-cli
usr/share/applications/lumidot.desktop
usr/share/doc/lumidot/changelog.Debian.gz
usr/share/doc/lumidot/copyright
usr/share/icons/hicolor/16x16/apps/lumidot.png
usr/share/icons/hicolor/32x32/apps/lumidot.png
usr/share/icons/hicolor/48x48/apps/lumidot.png
usr/share/icons/hicolor/64x64/apps/lumidot.png
usr/share/icons/hicolor/128x128/apps/lumidot.png
usr/share/icons/hicolor/256x256/apps/lumidot.png
usr/share/lumidot/Lumidot-help-en.pdf
usr/share/lumidot/Lumidot-help.pdf
usr/share/man/man1/lumidot-cli.1.gz
usr/share/man/man1/lumidot.1.gz
usr/share/mime/packages/lumidot.xml
LIST
)"
actual="$(cd "$unpacked" && find . -type f -o -type l | sed 's|^\./||' | sort)"
if [ "$actual" != "$expected" ]; then
  echo "the package's files differ from the expected list (- expected, + packed):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | grep '^[<>]' |
    sed 's/^</-/; s/^>/+/'
  fail=1
fi

desktop-file-validate "$unpacked/usr/share/applications/lumidot.desktop" || fail=1

# Debian's form: stripped programs, compressed manual pages that man can read.
for program in lumidot lumidot-cli; do
  if file -b "$unpacked/usr/bin/$program" | grep -q 'not stripped'; then
    echo "usr/bin/$program is not stripped"
    fail=1
  fi
  page="$unpacked/usr/share/man/man1/$program.1.gz"
  name="$(zcat "$page" | sed -n '/^\.SH NAME/{n;s/\\-/-/g;p;q}')"
  if [ "${name%% - *}" != "$program" ]; then
    echo "$program.1 has no NAME line for $program"
    fail=1
  fi
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 \
    >/dev/null || true)"
  [ -z "$warnings" ] || { echo "$program.1: $warnings"; fail=1; }
done
zcat "$unpacked/usr/share/man/man1/lumidot-cli.1.gz" | grep -q '^\.SS "lumidot-cli keys' ||
  { echo "lumidot-cli.1 lacks the keys command"; fail=1; }
zcat "$unpacked/usr/share/doc/lumidot/changelog.Debian.gz" | head -n 1 |
  grep -q "^lumidot (${version}-1) " || { echo "the changelog does not start at $version-1"; fail=1; }
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$unpacked/usr/share/doc/lumidot/copyright" || { echo "copyright is not machine-readable"; fail=1; }

# The dependencies: the shared libraries found in the programs, and a Chinese font.
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in 'fonts-noto-cjk | fonts-wqy-microhei' libqt6widgets6 libqt6gui6 libqt6core6 \
  libpng16-16 libopencv-imgproc libc6; do
  case "$depends" in
    *"$needed"*) ;;
    *) echo "Depends lacks $needed: $depends"; fail=1 ;;
  esac
done

# The unpacked programs run.
"$unpacked/usr/bin/lumidot-cli" --version | grep -qx "lumidot-cli $version" ||
  { echo "the unpacked lumidot-cli --version does not answer $version"; fail=1; }
QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/lumidot" --version | grep -q "$version" ||
  { echo "the unpacked editor does not start"; fail=1; }
exit "$fail"
