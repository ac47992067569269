// SPDX-License-Identifier: GPL-3.0-or-later
// What the key generator reads to make a list, kept with the list the output box shows so
// that a change of any of it marks that list as out of date.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "lettering/text_page.h"

struct GeneratorInputs {
  bool lettering = false;  // the lettering path, else the picture path
  // Picture path: the InputBlock with the control characters written, and the settings and
  // font state that choose the list's form. Left at their defaults on the lettering path.
  std::array<uint8_t, 100> block{};
  uint8_t fill = 0;
  bool short_const_conv = false;
  bool use_key_font = false;
  bool key_font_present = false;
  // Lettering path: the text page.
  TextPage grid;
  // Both paths.
  QString separator;

  bool operator==(const GeneratorInputs& o) const {
    return lettering == o.lettering && block == o.block && fill == o.fill &&
           short_const_conv == o.short_const_conv && use_key_font == o.use_key_font &&
           key_font_present == o.key_font_present && grid == o.grid && separator == o.separator;
  }
  bool operator!=(const GeneratorInputs& o) const { return !(*this == o); }
};
