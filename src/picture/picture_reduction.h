// SPDX-License-Identifier: GPL-3.0-or-later
// The size stage of the import: how large the result is for a picture and the import's
// choices, which part of it reaches the screen, which source pixels that part needs, and the
// area average that turns source rows, as a decoder delivers them, into gray cells.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "picture/import_settings.h"

// The gray picture the tone stage works on, in the result's orientation. Per cell: the
// average gray level of the pixels it covers laid over white, the average alpha (0 to 1),
// and the average gray level of the picture's own colours where it is not transparent.
struct GrayPicture {
  int width = 0;
  int height = 0;
  std::vector<float> level;
  std::vector<float> alpha;
  std::vector<float> own;
  // The whole result's size, of which this is the part that reaches the screen.
  int result_width = 0;
  int result_height = 0;

  bool Empty() const { return width == 0 || height == 0; }
};

struct ReduceGeometry {
  int source_width = 0;
  int source_height = 0;
  int rotate = 0;
  FlipMode flip = FlipMode::kNone;
  // The result in the source's orientation, and after rotation.
  int cells_x = 0;
  int cells_y = 0;
  int result_width = 0;
  int result_height = 0;
  // The part of the result that is computed (result coordinates), at most the screen.
  QRect kept;
  // The same part in the source's orientation, in cells.
  QRect kept_cells;
  // The source pixels that part covers.
  QRect source_needed;
  // Average in linear light (the cells keep sRGB levels); darken cells crossed by thin lines.
  bool linear = false;
  bool keep_lines = false;
};

// The size of the result for a source of `width` x `height` pixels (at least 1 each).
// `mode` gives the writable area that kArea, kFill and kStretch use.
ReduceGeometry PlanReduction(int width, int height, const ImportSettings& settings,
                             DrawingMode mode);

// The same result made from a source of another size (the picture decoded reduced).
ReduceGeometry WithSourceSize(ReduceGeometry geometry, int width, int height);

// Gray level 0 to 255 of an opaque colour, as GetGray computes it.
int GrayOf(int r, int g, int b);

// The same, inline for the per-pixel loops: (9798 R + 19235 G + 3735 B) / 32768 rounded half
// to even, in integers and without a branch (a photo's rests would defeat any prediction):
// adding 16383 rounds halves down, the quotient's low bit makes them round up from odd. A gray
// pixel (r = g = b) keeps its value.
inline int InlineGray(int r, int g, int b) {
  const int n = 9798 * r + 19235 * g + 3735 * b;
  return (n + 16383 + ((n >> 15) & 1)) >> 15;
}

// The gray levels of `count` pixels given as red, green, blue bytes, InlineGray of each.
void RgbToGray(const uint8_t* rgb, uint8_t* gray, int count);

// Accumulates source rows into the kept cells. Rows may come in any order and a row may
// come in parts (interlaced pictures), as long as every needed pixel comes exactly once.
class PictureReducer {
 public:
  explicit PictureReducer(const ReduceGeometry& geometry);

  const ReduceGeometry& geometry() const { return g_; }
  bool NeedsRow(int y) const {
    return y >= g_.source_needed.top() && y <= g_.source_needed.bottom();
  }
  // Adds the pixels x0, x0 + step, ... of source row y; row[k] is the pixel of column
  // row_x0 + k, and the row covers at least the needed columns.
  void AddRow(int y, const QRgb* row, int row_x0 = 0, int x0 = 0, int step = 1);
  // The same for opaque pixels given as 8-bit gray levels, or as red, green, blue bytes.
  void AddGrayRow(int y, const uint8_t* gray, int row_x0 = 0, int x0 = 0, int step = 1);
  void AddRgbRow(int y, const uint8_t* rgb, int row_x0 = 0, int x0 = 0, int step = 1);
  // The same for opaque pixels given as indices into a table of 256 gray levels.
  void AddIndexedRow(int y, const uint8_t* index, const uint8_t* gray_of, int row_x0 = 0,
                     int x0 = 0, int step = 1);
  // The gray picture in the result's orientation.
  GrayPicture Finish() const;

 private:
  struct Span {
    int first = 0;  // first source index
    std::vector<double> weights;
    double total = 0;  // the weights summed in order
  };
  static std::vector<Span> Spans(int source, int cells, int first_cell, int count);
  bool Wanted(int y) const {
    return NeedsRow(y) && !row_cells_[static_cast<size_t>(y - g_.source_needed.top())].empty();
  }
  int FirstColumn(int x0, int step) const;
  // Adds the row's levels (and, unless opaque, alphas and own grays) to the cells.
  void SumRow(int y, int x0, int step, bool opaque);
  // The same for an opaque row without keep-lines; level[i] is the level of column left + i
  // (a pointer to levels, or IndexedLevels).
  template <typename Levels>
  void SumOpaqueRow(int y, int x0, int step, Levels level);
  // Levels looked up in a table by index as they are summed.
  struct IndexedLevels {
    const uint8_t* index;
    const uint8_t* table;
    uint8_t operator[](ptrdiff_t i) const { return table[index[i]]; }
    IndexedLevels operator+(ptrdiff_t d) const { return {index + d, table}; }
  };
  // Whether opaque rows may go to SumOpaqueRow as whole sRGB levels.
  bool PlainLevels() const { return !g_.linear && !g_.keep_lines; }
  // A whole sRGB level as the sums take it: itself, or linear light on the same scale.
  float Light(int level) const;

  ReduceGeometry g_;
  std::vector<Span> x_spans_;
  bool inner_weights_one_ = true;  // every weight of a span but its first and last is 1
  // For each needed source row, the kept cell rows it covers and how much.
  std::vector<std::vector<std::pair<int, double>>> row_cells_;
  double cell_area_ = 1;
  std::vector<double> sum_level_, sum_alpha_, sum_own_;
  std::vector<float> row_level_, row_alpha_, row_own_;
  std::vector<uint8_t> row_gray_;  // an opaque row's whole levels
  // For keep-lines: per cell the weight and weighted sum of its source levels (over white,
  // sRGB) in 16 bins of 16 levels each.
  std::vector<float> cell_bins_;
  std::vector<float> row_plain_;
  std::vector<uint8_t> row_has_;
};

// The gray picture of `image` taken whole at one pixel per cell (ARGB laid over white).
GrayPicture GrayFromImage(const QImage& image);
