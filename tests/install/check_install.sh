#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a temporary prefix and checks the installed layout: the
# programs, the help document in share/lumidot (where the editor looks for it), the desktop
# entry (validated), the icons in the hicolor sizes, the MIME type of .ldm files, the
# manual pages and the copyright notice.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing: $1"
    fail=1
  fi
}
expect bin/lumidot
expect bin/lumidot-cli
expect share/lumidot/Lumidot-help.pdf
expect share/lumidot/Lumidot-help-en.pdf
expect share/applications/lumidot.desktop
expect share/mime/packages/lumidot.xml
expect share/man/man1/lumidot.1.gz
expect share/man/man1/lumidot-cli.1.gz
expect share/doc/lumidot/copyright
expect share/doc/lumidot/changelog.Debian.gz
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  expect "share/icons/hicolor/$size/apps/lumidot.png"
done

desktop-file-validate "$prefix/share/applications/lumidot.desktop" || fail=1
grep -q 'MimeType=application/x-lumidot-memory;' "$prefix/share/applications/lumidot.desktop" ||
  { echo "desktop entry does not claim the .ldm type"; fail=1; }
grep -q '<glob pattern="\*.ldm"/>' "$prefix/share/mime/packages/lumidot.xml" ||
  { echo "MIME type lacks the .ldm pattern"; fail=1; }
if command -v xmllint >/dev/null; then
  xmllint --noout "$prefix/share/mime/packages/lumidot.xml" || fail=1
elif [ "${CI:-}" = true ]; then
  echo "cannot check the MIME file: xmllint is missing (libxml2-utils)"
  fail=1
else
  echo "warning: the MIME file is not checked: xmllint is missing (libxml2-utils)"
fi
# The help and the version need no display.
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/lumidot" "$@"; }
no_display --help 2>&1 | grep -q '\[file\]' ||
  { echo "lumidot --help fails without a display"; fail=1; }
no_display --version 2>&1 | grep -q '2.0.75' ||
  { echo "lumidot --version fails without a display"; fail=1; }
# The installed programs run from the prefix.
QT_QPA_PLATFORM=offscreen "$prefix/bin/lumidot" --version | grep -q '2.0.75' ||
  { echo "installed editor does not start"; fail=1; }
"$prefix/bin/lumidot-cli" lookup 65 | grep -q $'^065\tA' ||
  { echo "installed lumidot-cli does not answer"; fail=1; }
exit "$fail"
