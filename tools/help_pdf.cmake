# SPDX-License-Identifier: GPL-3.0-or-later
# The help document, built from docs/help.html beside the lumidot executable, and the
# program icon writer (run by hand: make_icons <source folder>).
add_executable(make_help_pdf make_help_pdf.cpp)
target_link_libraries(make_help_pdf PRIVATE Qt6::Gui)

add_executable(make_icons make_icons.cpp)
target_link_libraries(make_icons PRIVATE lumidot_model)

file(GLOB lumidot_help_images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)
set(lumidot_help_pdf ${CMAKE_BINARY_DIR}/src/Lumidot-help.pdf)
add_custom_command(
  OUTPUT ${lumidot_help_pdf}
  COMMAND make_help_pdf ${CMAKE_SOURCE_DIR}/docs/help.html ${lumidot_help_pdf}
  DEPENDS make_help_pdf ${CMAKE_SOURCE_DIR}/docs/help.html ${CMAKE_SOURCE_DIR}/docs/icon-48.png
          ${lumidot_help_images}
  COMMENT "Building Lumidot-help.pdf"
  VERBATIM)
add_custom_target(help_pdf ALL DEPENDS ${lumidot_help_pdf})
add_dependencies(lumidot help_pdf)
# Installed in share/lumidot by cmake/install.cmake.
set(LUMIDOT_HELP_PDF ${lumidot_help_pdf} PARENT_SCOPE)
