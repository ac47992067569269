# SPDX-License-Identifier: GPL-3.0-or-later
# The help documents, built from docs/help.html and docs/help.en.html beside the lumidot
# executable, and the program icon writer (run by hand: make_icons <source folder>).
add_executable(make_help_pdf make_help_pdf.cpp)
target_link_libraries(make_help_pdf PRIVATE Qt6::Gui)

add_executable(make_icons make_icons.cpp)
target_link_libraries(make_icons PRIVATE lumidot_model)

# One PDF for each language: the Chinese help under its usual name, the English one with -en.
set(lumidot_help_pdfs)
foreach(language zh en)
  if(language STREQUAL "zh")
    set(source ${CMAKE_SOURCE_DIR}/docs/help.html)
    set(pdf_name Lumidot-help.pdf)
    file(GLOB images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)
  else()
    set(source ${CMAKE_SOURCE_DIR}/docs/help.${language}.html)
    set(pdf_name Lumidot-help-${language}.pdf)
    file(GLOB images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/${language}/*.png)
  endif()
  set(pdf ${CMAKE_BINARY_DIR}/src/${pdf_name})
  add_custom_command(
    OUTPUT ${pdf}
    COMMAND make_help_pdf ${source} ${pdf}
    DEPENDS make_help_pdf ${source} ${CMAKE_SOURCE_DIR}/docs/icon-48.png ${images}
    COMMENT "Building ${pdf_name}"
    VERBATIM)
  list(APPEND lumidot_help_pdfs ${pdf})
endforeach()
add_custom_target(help_pdf ALL DEPENDS ${lumidot_help_pdfs})
add_dependencies(lumidot help_pdf)
# Installed in share/lumidot by cmake/install.cmake.
set(LUMIDOT_HELP_PDF ${lumidot_help_pdfs} PARENT_SCOPE)
