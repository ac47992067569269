#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, when they are missing.
# Sourced by scripts/run and scripts/test; LUMIDOT_PACKAGES lists what each needs.
set -euo pipefail

lumidot_missing_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  printf '%s\n' "${missing[@]}"
}

lumidot_install_packages() {
  local missing
  mapfile -t missing < <(lumidot_missing_packages "$@" | sed '/^$/d')
  [ "${#missing[@]}" -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "Lumidot needs these Debian packages: ${missing[*]}" >&2
      echo "Install them as root: apt-get install ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the editor needs.
LUMIDOT_BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libgl-dev libpng-dev libjpeg-dev libgif-dev
  libopencv-core-dev libopencv-imgproc-dev fonts-wqy-microhei)
# What the tests add: GoogleTest, Google Benchmark, formatting (of the files git lists),
# sanitizers and fuzzing, and the check of the installed MIME file.
LUMIDOT_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format
  clang libclang-rt-14-dev xfonts-base desktop-file-utils poppler-utils libjpeg-turbo-progs time
  git libxml2-utils python3)
# What tools/measure_window adds: a private X display and the netpbm decoders the import
# benchmark compares with.
LUMIDOT_MEASURE_PACKAGES=(xvfb openbox x11-utils netpbm)
# What scripts/package adds: the shared-library dependencies, the hardening flags, the
# package check.
LUMIDOT_PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils)
