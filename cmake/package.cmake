# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by `cpack -G DEB` in a build configured with the install prefix
# /usr (scripts/package does both, from a clean Release build). It holds what
# cmake/install.cmake installs; the libraries it needs are found by dpkg-shlibdeps.

set(CPACK_PACKAGE_NAME lumidot)
set(CPACK_PACKAGE_VENDOR "Lumidot developers")
set(CPACK_PACKAGE_CONTACT "Lumidot developers <lumidot@users.noreply.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for pictures and lettering on a calculator's dot screen")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumidot edits a picture for the 96 x 31 dot screen of the CASIO fx-991ES Plus
calculator and writes the list of calculator entries which, typed on the
calculator one after the other, make it show that picture. Dots are painted on
an enlarged image of the screen, text is typed in the calculator's own
6 x 7 dot font, or a picture is imported. The interface is in Chinese.

The package also holds lumidot-cli, which runs the same conversions from the
command line without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface text needs a Chinese font; the standard dialogs' Chinese captions and a
# program to open the help document with are welcome but not required.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# Every folder the package creates is 0755, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
