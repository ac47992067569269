# SPDX-License-Identifier: GPL-3.0-or-later
# glyph_font.cmake: build step that turns src/lettering/glyphs.txt into the glyph table source.
#
# lumidot_glyph_data(<out_var>) adds the rule that writes
# ${CMAKE_BINARY_DIR}/generated/glyph_data.cpp from the glyph file and sets <out_var> in the
# caller's scope to that path. Add the path to the sources of a target defined in the same
# directory as the call: CMake attaches the rule only to targets of that directory.

set(LUMIDOT_GLYPH_FONT_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(lumidot_glyph_data out_var)
  get_filename_component(root "${LUMIDOT_GLYPH_FONT_CMAKE_DIR}/.." ABSOLUTE)
  set(glyph_file "${root}/src/lettering/glyphs.txt")
  set(converter "${LUMIDOT_GLYPH_FONT_CMAKE_DIR}/glyphs_to_cpp.cmake")
  set(generated "${CMAKE_BINARY_DIR}/generated/glyph_data.cpp")

  # One rule per build tree; a second call in the same directory just hands back the path.
  get_property(rule_dir GLOBAL PROPERTY LUMIDOT_GLYPH_DATA_DIR)
  if("${rule_dir}" STREQUAL "")
    add_custom_command(
      OUTPUT "${generated}"
      COMMAND "${CMAKE_COMMAND}" "-DIN=${glyph_file}" "-DOUT=${generated}" -P "${converter}"
      DEPENDS "${glyph_file}" "${converter}"
      COMMENT "Generating glyph_data.cpp from glyphs.txt"
      VERBATIM)
    set_property(GLOBAL PROPERTY LUMIDOT_GLYPH_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  elseif(NOT "${rule_dir}" STREQUAL "${CMAKE_CURRENT_SOURCE_DIR}")
    message(FATAL_ERROR
      "lumidot_glyph_data: the glyph table rule already lives in ${rule_dir}; "
      "use its result there instead of calling it again from ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(${out_var} "${generated}" PARENT_SCOPE)
endfunction()
