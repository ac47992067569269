# SPDX-License-Identifier: GPL-3.0-or-later
# glyphs_to_cpp.cmake: turns the readable glyph file into the C++ glyph table.
#
# Usage: cmake -DIN=<glyphs.txt> -DOUT=<glyph_data.cpp> -P glyphs_to_cpp.cmake
#
# Reads 256 blocks (a "NNN name" line, then seven rows of six '#'/'.' characters), codes
# 000 to 255 in order, and writes kGlyphFontData: 7 bytes per code, each 65 + the row's
# dot pattern with the leftmost column as bit 5. Any malformed block stops the build with
# the file, line and code at fault.

cmake_minimum_required(VERSION 3.16)

if(NOT DEFINED IN OR NOT DEFINED OUT)
  message(FATAL_ERROR "glyphs_to_cpp: usage: cmake -DIN=<glyphs.txt> -DOUT=<file.cpp> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "glyphs_to_cpp: cannot read glyph file ${IN}")
endif()

set(kRows 7)
set(kWidth 6)
set(kCodes 256)

file(READ "${IN}" content)
# Characters that would split or join CMake list elements are swapped for markers first, so
# every element of the list is exactly one line of the file.
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\\" "<backslash>" content "${content}")
string(REPLACE ";" "<semicolon>" content "${content}")
string(REPLACE "[" "<lbracket>" content "${content}")
string(REPLACE "]" "<rbracket>" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

function(glyph_error line_no message_text)
  message(FATAL_ERROR "${IN}:${line_no}: ${message_text}")
endfunction()

# Three-digit form of a code, as the file writes it.
function(code3 out_var number)
  string(LENGTH "${number}" length)
  if(length EQUAL 1)
    set(number "00${number}")
  elseif(length EQUAL 2)
    set(number "0${number}")
  endif()
  set(${out_var} "${number}" PARENT_SCOPE)
endfunction()

set(line_no 0)
set(expected 0)        # the next code a block must have
set(code -1)           # code of the block being read, -1 between blocks
set(code_line 0)       # line of that block's code line
set(rows_read 0)
set(bytes "")
set(block_bytes "")
set(out_text "")

foreach(line IN LISTS lines)
  math(EXPR line_no "${line_no} + 1")
  if(code GREATER_EQUAL 0 AND rows_read LESS kRows)
    # Inside a block: the next seven lines must be rows.
    if(NOT line MATCHES "^[#.]+$")
      if(line STREQUAL "" OR line MATCHES "^<semicolon>" OR line MATCHES "^[0-9][0-9][0-9]( |$)")
        glyph_error(${line_no} "code ${code_text} (line ${code_line}) has ${rows_read} rows, expected ${kRows}")
      endif()
      glyph_error(${line_no} "code ${code_text}, row ${rows_read}: only '#' and '.' are allowed, found \"${line}\"")
    endif()
    string(LENGTH "${line}" width)
    if(NOT width EQUAL kWidth)
      glyph_error(${line_no} "code ${code_text}, row ${rows_read}: ${width} characters wide, expected ${kWidth}")
    endif()
    # Dot pattern: the first character is bit 5.
    string(REPLACE "#" "1" binary "${line}")
    string(REPLACE "." "0" binary "${binary}")
    set(pattern 0)
    foreach(bit_index RANGE 0 5)
      string(SUBSTRING "${binary}" ${bit_index} 1 bit)
      math(EXPR pattern "${pattern} * 2 + ${bit}")
    endforeach()
    math(EXPR value "65 + ${pattern}")
    string(APPEND block_bytes " ${value},")
    math(EXPR rows_read "${rows_read} + 1")
    if(rows_read EQUAL kRows)
      set(label "${code_text}")
      if(NOT code_name STREQUAL "")
        string(APPEND label " ${code_name}")
      endif()
      string(APPEND out_text "   ${block_bytes}  // ${label}\n")
    endif()
    continue()
  endif()

  if(line STREQUAL "" OR line MATCHES "^<semicolon>")
    continue()
  endif()
  if(line MATCHES "^[#.]+$")
    if(code GREATER_EQUAL 0)
      glyph_error(${line_no} "code ${code_text} (line ${code_line}) has more than ${kRows} rows")
    endif()
    glyph_error(${line_no} "glyph row before the first code line")
  endif()
  if(NOT line MATCHES "^([0-9][0-9][0-9])( (.*))?$")
    glyph_error(${line_no} "expected a code line (three digits, a space and the glyph name), found \"${line}\"")
  endif()
  set(code_text "${CMAKE_MATCH_1}")
  set(code_name "${CMAKE_MATCH_3}")
  math(EXPR code "${code_text}")   # leading zeros read as decimal
  if(code GREATER_EQUAL kCodes)
    glyph_error(${line_no} "code ${code_text} is out of range, codes are 000 to 255")
  elseif(code LESS expected)
    math(EXPR previous "${expected} - 1")
    code3(previous ${previous})
    glyph_error(${line_no} "code ${code_text} is a duplicate or out of order (it follows code ${previous})")
  elseif(code GREATER expected)
    code3(missing ${expected})
    glyph_error(${line_no} "code ${code_text} is out of order: code ${missing} is missing before it")
  endif()
  math(EXPR expected "${expected} + 1")
  set(code_line ${line_no})
  set(rows_read 0)
  set(block_bytes "")
  # Names go into a C++ comment: keep them on one line and free of a trailing backslash.
  string(REPLACE "<backslash>" "(backslash)" code_name "${code_name}")
  string(REPLACE "<semicolon>" ";" code_name "${code_name}")
  string(REPLACE "<lbracket>" "[" code_name "${code_name}")
  string(REPLACE "<rbracket>" "]" code_name "${code_name}")
endforeach()

if(code GREATER_EQUAL 0 AND rows_read LESS kRows)
  glyph_error(${line_no} "code ${code_text} (line ${code_line}) has ${rows_read} rows at the end of the file, expected ${kRows}")
endif()
if(NOT expected EQUAL kCodes)
  if(line_no EQUAL 0)
    set(line_no 1)   # an empty file
  endif()
  code3(missing ${expected})
  glyph_error(${line_no} "found ${expected} glyph blocks, expected ${kCodes} (codes ${missing} to 255 are missing)")
endif()

math(EXPR total "${kCodes} * ${kRows}")
set(cpp "// Generated from glyphs.txt by glyphs_to_cpp.cmake; edit glyphs.txt instead.\n")
string(APPEND cpp "// 7 bytes per code, each 65 + the row's dot pattern (bit 5 = leftmost column).\n\n")
string(APPEND cpp "extern const unsigned char kGlyphFontData[${total}];\n\n")
string(APPEND cpp "const unsigned char kGlyphFontData[${total}] = {\n${out_text}};\n")

file(WRITE "${OUT}" "${cpp}")
