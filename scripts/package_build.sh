#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the Debian package is built, shared by scripts/package (a clean build of its own) and
# scripts/test (whose normal build is configured the same way, so that the package test packs
# the programs the tests ran on instead of building them again). Sourced, not run.

# Configures `build` from `root` as the package is built: Release, Debian's hardening flags as
# debhelper gives them, the install prefix /usr. Debug information is left out: the packed
# programs are stripped. Further arguments go to cmake.
lumidot_configure_package_build() {
  local root="$1" build="$2"
  shift 2
  (
    cd "$root"  # the flags map the folder they are asked in to "."
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS |
      sed -E 's/(^| )-g( |$)/ /')"
    ldflags="$(dpkg-buildflags --get LDFLAGS)"
    # Given on the command line, not in the environment, so that they also reach a build
    # folder configured before.
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DLUMIDOT_PACKAGE_BUILD=ON "$@" >/dev/null
  )
}

# Packs the built tree `build` with cpack, checks the package and prints its path.
lumidot_make_package() {
  local root="$1" build="$2"
  rm -f "$build"/lumidot_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  local deb
  deb="$(ls "$build"/lumidot_*.deb)"

  # The copyright file names the fonts the help document embeds; any other is unaccounted for.
  local unnamed=0 font family
  while read -r font; do
    family="${font%%-*}"
    if ! grep -q "$family" "$root/packaging/copyright"; then
      echo "the help document embeds the font $font, which packaging/copyright does not name" >&2
      unnamed=1
    fi
  done < <(grep -a -h -o '/FontName */[A-Z]*+[^ />]*' "$build"/src/Lumidot-help*.pdf |
    sed 's/.*+//' | sort -u)
  [ "$unnamed" -eq 0 ] || return 1

  lintian --fail-on error "$deb" ||
    { echo "lintian found errors in $deb" >&2; return 1; }
  echo "$deb"
}
