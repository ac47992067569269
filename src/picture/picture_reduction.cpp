// SPDX-License-Identifier: GPL-3.0-or-later
// Fit arithmetic and the area average of the import.
#include "picture/picture_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "picture/picture_filters.h"
#include "screen/screen_memory.h"

namespace {

// Built on first use and then shared. It is indexed by whole sRGB levels, which spares the
// per-pixel loops the interpolation in LinearFromSrgb.
const std::array<float, 256>& LinearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = LinearFromSrgb(static_cast<float>(i));
    return t;
  }();
  return table;
}

// At least 1, so a very thin picture keeps one row or column when reduced, and at most 2^30, which
// fits an int.
int RoundedSize(double v) {
  return static_cast<int>(std::clamp(std::lround(v), 1L, static_cast<long>(1) << 30));
}

// A colour channel of a pixel with alpha `a` laid over white, rounded to nearest.
int OverWhite(int c, int a) { return (c * a + 255 * (255 - a) + 127) / 255; }

// Sixteen bins of 16 levels each cover 0 to 255. The width 16 is also written out in KeptLineLevel
// and SumRow, so the two must change together. A histogram is 32 floats: the weights first, then
// the level sums.
constexpr int kLineBins = 16;

// The mean of a cell's histogram (weight and sum per bin), or -1 for a cell without pixels.
float BinsMean(const float* bins) {
  float total = 0, total_sum = 0;
  for (int b = 0; b < kLineBins; ++b) {
    total += bins[b];
    total_sum += bins[kLineBins + b];
  }
  // No real mean is negative, so -1 can mark an empty cell.
  return total > 0 ? total_sum / total : -1.0f;
}

// The level a cell crossed by a thin dark line takes, from its histogram (weight and sum per
// bin) and its neighbours' means (-1 where there is none): the line's own level where a small
// part of the cell (1.5 % up to what thin lines cover, `max_share`) is far darker than the
// rest, the rest is even and no neighbour is mostly dark, as a line over a plain background
// is; otherwise `level`, so photos' textures, flat areas and the edges of dark areas (which
// clip a cell as a line would, but go on into the next cell) keep their average.
float KeptLineLevel(float level, const float* bins, float max_share,
                    const std::array<float, 8>& neighbours) {
  const float* weight = bins;
  const float* sum = bins + kLineBins;
  float total = 0, total_sum = 0;
  for (int b = 0; b < kLineBins; ++b) {
    total += weight[b];
    total_sum += sum[b];
  }
  if (total <= 0) return level;
  const float mean = total_sum / total;
  // The background is the heaviest bin among those whose centre is not below the mean. A plain
  // white cell has mean 255, above the last centre of 248, so no bin is found and the average
  // stays.
  int light = -1;
  float light_side = 0;
  for (int b = 0; b < kLineBins; ++b) {
    if ((b + 0.5f) * 16 < mean) continue;
    light_side += weight[b];
    if (light < 0 || weight[b] > weight[light]) light = b;
  }
  // With weight on the light side the heaviest bin there is not empty, which the division for
  // `background` below relies on.
  if (light < 0 || light_side <= 0) return level;
  float even = 0;
  // The background counts as even when its bin and the direct neighbours hold at least 95 % of the
  // light side's weight.
  for (int b = std::max(0, light - 1); b <= std::min(kLineBins - 1, light + 1); ++b) {
    if ((b + 0.5f) * 16 >= mean) even += weight[b];
  }
  float dark = 0, dark_sum = 0;
  for (int b = 0; b < kLineBins; ++b) {
    // Only bins lying wholly at least 96 levels below the mean count as the line. With 10 black
    // and 90 white pixels the mean is 229.5, the limit 133.5, and bins 0 to 7 qualify, giving a
    // dark share of 10 %.
    if ((b + 1) * 16 > mean - 96) break;
    dark += weight[b];
    dark_sum += sum[b];
  }
  if (dark < 0.015f * total || dark > max_share * total || even < 0.95f * light_side) {
    return level;
  }
  const float line = dark_sum / dark;
  const float background = sum[light] / weight[light];
  for (const float m : neighbours) {
    // Halfway between line and background is the limit: for 0 on 255 it is 127.5. A neighbour
    // crossed by the same line, with mean 229.5, passes; one with mean 100 belongs to a dark area
    // and keeps the average.
    if (m >= 0 && m < (background + line) / 2) return level;
  }
  // The line's own level, so that every method draws it.
  return std::min(level, line);
}

// The body of RgbToGray, compiled once for every processor and once for AVX2 (where the
// compiler can take 32 pixels a step; the integers are the same).
[[gnu::always_inline]] inline void RgbToGrayBody(const uint8_t* __restrict rgb,
                                                 uint8_t* __restrict gray, int count) {
  for (int i = 0; i < count; ++i) {
    // Widened before multiplying, so three times the index does not overflow an int.
    const size_t at = 3 * static_cast<size_t>(i);
    gray[i] = static_cast<uint8_t>(InlineGray(rgb[at], rgb[at + 1], rgb[at + 2]));
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The forced inlining puts the shared body inside this function, where it is compiled for AVX2. It
// may be called only after the processor check in RgbToGray.
[[gnu::target("avx2")]] void RgbToGrayAvx2(const uint8_t* __restrict rgb, uint8_t* __restrict gray,
                                           int count) {
  RgbToGrayBody(rgb, gray, count);
}
#define LUMIDOT_GRAY_AVX2 1
#endif

}  // namespace

void RgbToGray(const uint8_t* rgb, uint8_t* gray, int count) {
#ifdef LUMIDOT_GRAY_AVX2
  // The processor is asked once, and later calls reuse the answer.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    RgbToGrayAvx2(rgb, gray, count);
    return;
  }
#endif
  RgbToGrayBody(rgb, gray, count);
}

int GrayOf(int r, int g, int b) { return InlineGray(r, g, b); }

// The source pixels touched by the kept cells, with both corners inclusive. Cell c covers from c *
// source / cells up to, but not including, (c + 1) * source / cells: with 10 pixels in 4 cells,
// cell 1 covers 2.5 to 5 and needs pixels 2 to 4.
static QRect SourceNeeded(const ReduceGeometry& g) {
  auto first_source = [](int cell, int cells, int source) {
    return static_cast<int>(std::floor(static_cast<double>(cell) * source / cells));
  };
  auto last_source = [](int cell, int cells, int source) {
    return std::min(
        source - 1,
        static_cast<int>(std::ceil(static_cast<double>(cell + 1) * source / cells)) - 1);
  };
  return QRect(QPoint(first_source(g.kept_cells.left(), g.cells_x, g.source_width),
                      first_source(g.kept_cells.top(), g.cells_y, g.source_height)),
               QPoint(last_source(g.kept_cells.right(), g.cells_x, g.source_width),
                      last_source(g.kept_cells.bottom(), g.cells_y, g.source_height)));
}

// Keeps the planned cells and result size and changes only the source they are averaged from, so
// the needed pixels are worked out again. The cell counts and kept cells must already be set.
ReduceGeometry WithSourceSize(ReduceGeometry g, int width, int height) {
  g.source_width = std::max(width, 1);
  g.source_height = std::max(height, 1);
  g.source_needed = SourceNeeded(g);
  return g;
}

// Works out the result size as the user sees it, after rotation, then carries the kept part back
// to the source's orientation. Pixels can thus be summed in file order, and Finish turns the cells
// at the end.
ReduceGeometry PlanReduction(int width, int height, const ImportSettings& s, DrawingMode mode) {
  ReduceGeometry g;
  g.source_width = std::max(width, 1);
  g.source_height = std::max(height, 1);
  g.rotate = s.rotate;
  g.flip = s.flip;
  // A quarter turn swaps the sides before they are fitted to the target.
  const bool turned = s.rotate == 90 || s.rotate == 270;
  const double rw = turned ? g.source_height : g.source_width;
  const double rh = turned ? g.source_width : g.source_height;
  const QRect target = FitTarget(s.fit, mode);
  const double tw = target.width();
  const double th = target.height();
  int out_w = static_cast<int>(rw);
  int out_h = static_cast<int>(rh);
  QRect kept;
  switch (s.fit) {
    case FitMode::kNone:
      break;
    case FitMode::kScale:
      out_w = RoundedSize(rw * s.scale_percent / 100.0);
      out_h = RoundedSize(rh * s.scale_percent / 100.0);
      break;
    case FitMode::kScreen:
    case FitMode::kArea: {
      // The smaller factor makes both sides fit: 1000 x 500 in a target of 200 x 200 gives 200 x
      // 100. The limits below catch a side that rounding would push past the target.
      const double f = std::min(tw / rw, th / rh);
      out_w = std::min(RoundedSize(rw * f), target.width());
      out_h = std::min(RoundedSize(rh * f), target.height());
      break;
    }
    case FitMode::kFill: {
      // The larger factor covers the target: 1000 x 500 over 200 x 200 gives 400 x 200, of which
      // the middle 200 columns from 100 on are kept. The lower limits stop rounding from leaving
      // the kept part outside the result.
      const double f = std::max(tw / rw, th / rh);
      out_w = std::max(RoundedSize(rw * f), target.width());
      out_h = std::max(RoundedSize(rh * f), target.height());
      kept = QRect((out_w - target.width()) / 2, (out_h - target.height()) / 2, target.width(),
                   target.height());
      break;
    }
    case FitMode::kStretch:
      out_w = target.width();
      out_h = target.height();
      break;
  }
  // Modes that set no cut-out keep the top-left part, at most one screen of dots.
  if (kept.isNull()) kept = QRect(0, 0, std::min(out_w, kDotsX), std::min(out_h, kDotsY));
  g.result_width = out_w;
  g.result_height = out_h;
  g.kept = kept;
  // Cell counts follow the source's axes, so a quarter turn swaps them back.
  g.cells_x = turned ? out_h : out_w;
  g.cells_y = turned ? out_w : out_h;

  // The kept part in the source's orientation: undo the flip, then the rotation.
  auto to_cells = [&](int rx, int ry) {
    // The flip was applied last, on the result's axes, so it is undone first.
    int qx = g.flip == FlipMode::kHorizontal ? out_w - 1 - rx : rx;
    int qy = g.flip == FlipMode::kVertical ? out_h - 1 - ry : ry;
    switch (g.rotate) {
      case 90:
        // The result's top-left dot comes from the source's bottom-left cell, which is a clockwise
        // quarter turn.
        return QPoint(qy, g.cells_y - 1 - qx);
      case 180:
        return QPoint(g.cells_x - 1 - qx, g.cells_y - 1 - qy);
      case 270:
        return QPoint(g.cells_x - 1 - qy, qx);
      default:
        return QPoint(qx, qy);
    }
  };
  const QPoint a = to_cells(kept.left(), kept.top());
  const QPoint b = to_cells(kept.right(), kept.bottom());
  // Turning or flipping can exchange the corners, so the rectangle is rebuilt from the smaller and
  // larger coordinates.
  g.kept_cells = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));

  // Must follow the source size, cell counts and kept cells, which it is computed from.
  g.source_needed = SourceNeeded(g);
  g.linear = s.linear;
  g.keep_lines = s.keep_lines;
  return g;
}

// For each cell along one axis, the first source pixel and how much of each following pixel it
// covers. With 5 pixels in 2 cells the weights are 1, 1, 0.5 from pixel 0 and 0.5, 1, 1 from pixel
// 2. When enlarging, one pixel is shared out: 2 pixels in 4 cells give each cell a weight of 0.5.
std::vector<PictureReducer::Span> PictureReducer::Spans(int source, int cells, int first_cell,
                                                        int count) {
  std::vector<Span> spans(static_cast<size_t>(count));
  const double per_cell = static_cast<double>(source) / cells;
  for (int k = 0; k < count; ++k) {
    const int cell = first_cell + k;
    const double from = cell * per_cell;
    const double to = (cell + 1) * per_cell;
    Span& span = spans[static_cast<size_t>(k)];
    span.first = static_cast<int>(std::floor(from));
    for (int i = span.first; i < to && i < source; ++i) {
      const double w = std::min<double>(i + 1, to) - std::max<double>(i, from);
      if (w > 0) {
        span.weights.push_back(w);
        span.total += w;
      } else if (span.weights.empty()) {
        // Rounding can leave the first pixel without a share. Moving `first` on keeps weight i
        // matched to pixel first + i.
        ++span.first;
      }
    }
  }
  return spans;
}

// Prepares a running average over the kept cells. Rows are then added one at a time and only sums
// are stored, so the source picture need not be held in memory; Finish divides the sums once the
// rows are in. Since rows only add, their order does not matter, but adding the same pixel twice
// would count it twice.
PictureReducer::PictureReducer(const ReduceGeometry& geometry) : g_(geometry) {
  const QRect& k = g_.kept_cells;
  x_spans_ = Spans(g_.source_width, g_.cells_x, k.left(), k.width());
  for (const Span& span : x_spans_) {
    for (size_t i = 1; i + 1 < span.weights.size(); ++i) {
      // SumOpaqueRow skips the multiplication for inner pixels, which is right only if their
      // weights are exactly 1.
      if (span.weights[i] != 1.0) inner_weights_one_ = false;
    }
  }
  // The vertical spans are turned around: each source row lists the cell rows it feeds and its
  // weight in each. With 5 rows in 2 cells, row 2 feeds both with 0.5.
  const std::vector<Span> y_spans = Spans(g_.source_height, g_.cells_y, k.top(), k.height());
  row_cells_.resize(static_cast<size_t>(g_.source_needed.height()));
  for (int j = 0; j < k.height(); ++j) {
    const Span& span = y_spans[static_cast<size_t>(j)];
    for (size_t i = 0; i < span.weights.size(); ++i) {
      const int y = span.first + static_cast<int>(i) - g_.source_needed.top();
      if (y >= 0 && y < static_cast<int>(row_cells_.size())) {
        row_cells_[static_cast<size_t>(y)].emplace_back(j, span.weights[i]);
      }
    }
  }
  // The area of one cell in source pixels, below 1 when enlarging.
  cell_area_ = (static_cast<double>(g_.source_width) / g_.cells_x) *
               (static_cast<double>(g_.source_height) / g_.cells_y);
  const size_t cells = static_cast<size_t>(k.width()) * static_cast<size_t>(k.height());
  sum_level_.assign(cells, 0);
  sum_alpha_.assign(cells, 0);
  sum_own_.assign(cells, 0);
  // The row buffers hold only the needed columns, with index 0 at the leftmost of them.
  const size_t columns = static_cast<size_t>(g_.source_needed.width());
  row_level_.assign(columns, 0);
  row_alpha_.assign(columns, 0);
  row_own_.assign(columns, 0);
  row_has_.assign(columns, 0);
  row_gray_.assign(columns, 0);
  // The histograms take 32 floats per cell, so they exist only when lines are to be kept.
  if (g_.keep_lines) {
    cell_bins_.assign(cells * 2 * kLineBins, 0.0f);
    row_plain_.assign(columns, 0);
  }
}

// The first needed column at or after x0 in steps of `step`.
int PictureReducer::FirstColumn(int x0, int step) const {
  const int left = g_.source_needed.left();
  // Rounds the gap up to whole steps: from x0 = 1 in steps of 8 with left = 10, the columns are 1,
  // 9, 17, and 17 is returned.
  return x0 < left ? x0 + (left - x0 + step - 1) / step * step : x0;
}

// A row may come in parts, each bringing every `step`-th column from x0 on. `row_x0` is the
// picture column that row[0] holds, so the buffer need not start at the picture's edge.
void PictureReducer::AddRow(int y, const QRgb* row, int row_x0, int x0, int step) {
  if (!Wanted(y)) return;
  const int left = g_.source_needed.left();
  const int right = g_.source_needed.right();
  const int first = FirstColumn(x0, step);
  bool opaque = true;
  // One translucent pixel sends this part of the row down the slower path with separate alpha
  // sums; the scan stops at the first.
  for (int x = first; x <= right && opaque; x += step) opaque = qAlpha(row[x - row_x0]) == 255;
  if (opaque) {
    for (int x = first; x <= right; x += step) {
      const QRgb p = row[x - row_x0];
      row_gray_[static_cast<size_t>(x - left)] =
          static_cast<uint8_t>(InlineGray(qRed(p), qGreen(p), qBlue(p)));
    }
    if (PlainLevels()) {
      SumOpaqueRow(y, x0, step, row_gray_.data());
      return;
    }
    for (int x = first; x <= right; x += step) {
      const size_t i = static_cast<size_t>(x - left);
      // SumRow expects whole sRGB levels from an opaque row and converts them to light itself.
      row_level_[i] = row_gray_[i];
    }
    SumRow(y, x0, step, true);
    return;
  }
  for (int x = first; x <= right; x += step) {
    const QRgb p = row[x - row_x0];
    const int a = qAlpha(p);
    const size_t i = static_cast<size_t>(x - left);
    const int own = InlineGray(qRed(p), qGreen(p), qBlue(p));
    // Each channel is laid over white before the gray is taken.
    const int plain = a == 255 ? own
                               : InlineGray(OverWhite(qRed(p), a), OverWhite(qGreen(p), a),
                                            OverWhite(qBlue(p), a));
    // Converted here, since SumRow leaves rows with alpha as they are.
    row_level_[i] = Light(plain);
    row_alpha_[i] = a == 255 ? 1.0f : static_cast<float>(a / 255.0);
    // The own gray is weighted by alpha, so a clear pixel's hidden colour has no say. Gray 100 at
    // alpha 0.2 adds 20 here and 0.2 to the alpha, and Finish divides them back to 100.
    row_own_[i] = a == 255 ? Light(own) : static_cast<float>(Light(own) * (a / 255.0));
    if (g_.keep_lines) row_plain_[i] = static_cast<float>(plain);
  }
  SumRow(y, x0, step, false);
}

void PictureReducer::AddGrayRow(int y, const uint8_t* gray, int row_x0, int x0, int step) {
  if (!Wanted(y)) return;
  const int left = g_.source_needed.left();
  const int right = g_.source_needed.right();
  if (PlainLevels()) {
    // The pointer is moved so that index 0 is the leftmost needed column; the row must therefore
    // start at or before it.
    SumOpaqueRow(y, x0, step, gray + (left - row_x0));
    return;
  }
  for (int x = FirstColumn(x0, step); x <= right; x += step) {
    row_level_[static_cast<size_t>(x - left)] = static_cast<float>(gray[x - row_x0]);
  }
  SumRow(y, x0, step, true);
}

void PictureReducer::AddRgbRow(int y, const uint8_t* rgb, int row_x0, int x0, int step) {
  if (!Wanted(y)) return;
  const int left = g_.source_needed.left();
  const int right = g_.source_needed.right();
  // This may also convert columns that this part does not bring. They do no harm, because the sums
  // below step over them.
  if (step <= 2) {
    // Every column at once is cheaper than every other one alone.
    RgbToGray(rgb + 3 * static_cast<size_t>(left - row_x0), row_gray_.data(), right - left + 1);
  } else {
    for (int x = FirstColumn(x0, step); x <= right; x += step) {
      const uint8_t* p = rgb + 3 * static_cast<size_t>(x - row_x0);
      row_gray_[static_cast<size_t>(x - left)] = static_cast<uint8_t>(InlineGray(p[0], p[1], p[2]));
    }
  }
  if (PlainLevels()) {
    SumOpaqueRow(y, x0, step, row_gray_.data());
    return;
  }
  for (int x = FirstColumn(x0, step); x <= right; x += step) {
    const size_t i = static_cast<size_t>(x - left);
    row_level_[i] = row_gray_[i];
  }
  SumRow(y, x0, step, true);
}

// `gray_of` needs a gray level for each index in the row. These rows count as opaque throughout.
void PictureReducer::AddIndexedRow(int y, const uint8_t* index, const uint8_t* gray_of, int row_x0,
                                   int x0, int step) {
  if (!Wanted(y)) return;
  const int left = g_.source_needed.left();
  const int right = g_.source_needed.right();
  if (PlainLevels()) {
    // The palette is looked up while summing, without filling a row buffer first.
    SumOpaqueRow(y, x0, step, IndexedLevels{index + (left - row_x0), gray_of});
    return;
  }
  for (int x = FirstColumn(x0, step); x <= right; x += step) {
    row_level_[static_cast<size_t>(x - left)] = gray_of[index[x - row_x0]];
  }
  SumRow(y, x0, step, true);
}

float PictureReducer::Light(int level) const {
  return g_.linear ? LinearTable()[static_cast<size_t>(level)] : static_cast<float>(level);
}

// Adds one row, or part of one, from the row buffers: first across each cell's columns, then into
// the cell rows it feeds. It handles alpha and the line histograms, and passes opaque rows without
// histograms on to SumOpaqueRow.
void PictureReducer::SumRow(int y, int x0, int step, bool opaque) {
  const auto& cells = row_cells_[static_cast<size_t>(y - g_.source_needed.top())];
  const int left = g_.source_needed.left();
  const bool whole = step == 1;
  if (opaque && (g_.linear || g_.keep_lines)) {
    // The opaque paths leave whole sRGB levels: keep them for the lines, and turn them to light.
    for (int x = FirstColumn(x0, step); x <= g_.source_needed.right(); x += step) {
      const size_t i = static_cast<size_t>(x - left);
      // Must come before the conversion, which overwrites the level: the histograms stay in sRGB
      // even when averaging in linear light.
      if (g_.keep_lines) row_plain_[i] = row_level_[i];
      if (g_.linear) row_level_[i] = Light(static_cast<int>(row_level_[i]));
    }
    if (!g_.keep_lines) {
      SumOpaqueRow(y, x0, step, row_level_.data());
      return;
    }
  }
  if (!whole) {
    // Only the columns of this part count; an opaque part's alpha and own gray are implied.
    std::fill(row_has_.begin(), row_has_.end(), 0);
    for (int x = FirstColumn(x0, step); x <= g_.source_needed.right(); x += step) {
      const size_t i = static_cast<size_t>(x - left);
      row_has_[i] = 1;
      if (opaque) {
        row_alpha_[i] = 1;
        row_own_[i] = row_level_[i];
      }
    }
  }
  const int kw = g_.kept_cells.width();
  for (int c = 0; c < kw; ++c) {
    const Span& span = x_spans_[static_cast<size_t>(c)];
    const size_t first = static_cast<size_t>(span.first - left);
    const size_t n = span.weights.size();
    const double* w = span.weights.data();
    double level = 0, alpha = 0, own = 0;
    if (whole && opaque) {
      // Every alpha is 1 and the own gray is the level: one sum instead of three.
      const float* lv = row_level_.data() + first;
      for (size_t k = 0; k < n; ++k) level += w[k] * lv[k];
      alpha = span.total;
      own = level;
    } else {
      for (size_t k = 0; k < n; ++k) {
        const size_t i = first + k;
        if (!whole && !row_has_[i]) continue;
        level += w[k] * row_level_[i];
        alpha += w[k] * row_alpha_[i];
        own += w[k] * row_own_[i];
      }
    }
    std::array<float, 2 * kLineBins> bins{};
    if (g_.keep_lines) {
      for (size_t k = 0; k < n; ++k) {
        const size_t i = first + k;
        if (!whole && !row_has_[i]) continue;
        // Level 200 falls in bin 12, which spans 192 to 207.
        const size_t b =
            static_cast<size_t>(std::clamp(static_cast<int>(row_plain_[i]) / 16, 0, 15));
        bins[b] += static_cast<float>(w[k]);
        bins[kLineBins + b] += static_cast<float>(w[k]) * row_plain_[i];
      }
    }
    // The sum across is worked out once per cell and reused for each cell row that this source row
    // overlaps.
    for (const auto& [j, wy] : cells) {
      const size_t at = static_cast<size_t>(j) * static_cast<size_t>(kw) + static_cast<size_t>(c);
      sum_level_[at] += wy * level;
      sum_alpha_[at] += wy * alpha;
      sum_own_[at] += wy * own;
      if (g_.keep_lines) {
        float* cell = &cell_bins_[at * 2 * kLineBins];
        for (size_t b = 0; b < bins.size(); ++b) cell[b] += static_cast<float>(wy) * bins[b];
      }
    }
  }
}

// The fast path for opaque rows. `Levels` can be a plain pointer or a palette lookup, as long as
// it can be offset and indexed.
template <typename Levels>
void PictureReducer::SumOpaqueRow(int y, int x0, int step, Levels level) {
  const auto& cells = row_cells_[static_cast<size_t>(y - g_.source_needed.top())];
  const int left = g_.source_needed.left();
  const int first_column = FirstColumn(x0, step);
  const bool whole = step == 1;
  const int kw = g_.kept_cells.width();
  // The pixels of one cell that this row (or part of a row) has: weights, levels, count.
  struct Lane {
    const double* w;
    Levels v;
    int count;
  };
  auto lane_of = [&](int c) {
    const Span& span = x_spans_[static_cast<size_t>(c)];
    int skip = 0;  // the cell's first column in this part
    const int column = span.first;
    if (column < first_column) {
      skip = first_column - column;
    } else if (!whole) {
      // Moves to the cell's first column that this part has. With first_column 2, step 4 and a
      // cell from column 7, the remainder is 1, so 3 columns are skipped to reach 10.
      skip = (step - (column - first_column) % step) % step;
    }
    const int n = static_cast<int>(span.weights.size());
    // Rounds up, and is 0 when the part has no column in this cell, as happens to narrow cells
    // with a large step.
    const int count = skip >= n ? 0 : (n - skip + step - 1) / step;
    return Lane{span.weights.data() + skip, level + (column - left + skip), count};
  };
  // Each cell's sum takes its pixels in source order, exactly as one cell at a time would;
  // four cells are summed side by side because one sum's additions wait on each other and
  // the neighbours' do not. Every alpha is 1 and the own gray is the level.
  constexpr int kLanes = 4;
  for (int c = 0; c < kw; c += kLanes) {
    const int lanes = std::min(kLanes, kw - c);
    Lane lane[kLanes];
    double sum[kLanes] = {0, 0, 0, 0};
    double alpha[kLanes] = {0, 0, 0, 0};
    int common = 0;
    for (int l = 0; l < lanes; ++l) {
      lane[l] = lane_of(c + l);
      // The side-by-side loop may only run as far as the shortest of the four cells; longer ones
      // finish on their own below.
      common = l == 0 ? lane[l].count : std::min(common, lane[l].count);
    }
    // A last group of fewer than four cells has unfilled lanes, so it is summed by the single-cell
    // loop alone.
    if (lanes < kLanes) common = 0;
    const ptrdiff_t stride = step;
    auto weighted = [&](int k) {
      const ptrdiff_t at = k * stride;
      sum[0] += lane[0].w[at] * lane[0].v[at];
      sum[1] += lane[1].w[at] * lane[1].v[at];
      sum[2] += lane[2].w[at] * lane[2].v[at];
      sum[3] += lane[3].w[at] * lane[3].v[at];
      if (!whole) {
        alpha[0] += lane[0].w[at];
        alpha[1] += lane[1].w[at];
        alpha[2] += lane[2].w[at];
        alpha[3] += lane[3].w[at];
      }
    };
    // Only a cell's first and last pixel can be cut, every other weight is 1: between them
    // the levels are added as they are, which are the same sums without the products.
    const bool ones = inner_weights_one_ && common >= 3;
    // Without the shortcut both bounds equal `common`: the first loop takes every shared pixel and
    // the other two do nothing.
    const int inner_from = ones ? 1 : common;
    const int inner_to = ones ? common - 1 : common;
    for (int k = 0; k < inner_from; ++k) weighted(k);
    for (int k = inner_from; k < inner_to; ++k) {
      const ptrdiff_t at = k * stride;
      sum[0] += static_cast<double>(lane[0].v[at]);
      sum[1] += static_cast<double>(lane[1].v[at]);
      sum[2] += static_cast<double>(lane[2].v[at]);
      sum[3] += static_cast<double>(lane[3].v[at]);
      if (!whole) {
        alpha[0] += 1.0;
        alpha[1] += 1.0;
        alpha[2] += 1.0;
        alpha[3] += 1.0;
      }
    }
    for (int k = inner_to; k < common; ++k) weighted(k);
    for (int l = 0; l < lanes; ++l) {
      for (int k = common; k < lane[l].count; ++k) {
        const ptrdiff_t at = k * stride;
        sum[l] += lane[l].w[at] * lane[l].v[at];
        if (!whole) alpha[l] += lane[l].w[at];
      }
      // A whole row covers the cell's full width, so the stored total serves. A part adds only the
      // weights of the columns it brought.
      if (whole) alpha[l] = x_spans_[static_cast<size_t>(c + l)].total;
      for (const auto& [j, wy] : cells) {
        const size_t at =
            static_cast<size_t>(j) * static_cast<size_t>(kw) + static_cast<size_t>(c + l);
        sum_level_[at] += wy * sum[l];
        sum_alpha_[at] += wy * alpha[l];
        // The own gray gets the same sum as the level, which holds because opaque pixels have no
        // white mixed in.
        sum_own_[at] += wy * sum[l];
      }
    }
  }
}

// Turns the sums into averages and puts the cells in the result's orientation. It changes nothing
// in the reducer. The gray over white, the alpha and the own gray are returned separately, so that
// ToneLevels can alter the colours without touching the transparent share.
GrayPicture PictureReducer::Finish() const {
  GrayPicture out;
  out.width = g_.kept.width();
  out.height = g_.kept.height();
  out.result_width = g_.result_width;
  out.result_height = g_.result_height;
  const size_t n = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  out.level.resize(n);
  out.alpha.resize(n);
  out.own.resize(n);
  const int kw = g_.kept_cells.width();
  // The share of a cell that two 1-pixel lines crossing it cover, at most 30 %.
  const float line_share = static_cast<float>(std::min(0.3, 2.5 / std::sqrt(cell_area_)));
  // The plain mean of every kept cell, for the neighbours of a cell a line may cross.
  std::vector<float> means;
  // Worked out before the main loop, because a cell looks at neighbours on every side, including
  // those visited later.
  if (g_.keep_lines) {
    means.resize(sum_level_.size());
    for (size_t i = 0; i < means.size(); ++i) means[i] = BinsMean(&cell_bins_[i * 2 * kLineBins]);
  }
  const int kh = g_.kept_cells.height();
  const auto neighbours_of = [&](int cx, int cy) {
    std::array<float, 8> out{};
    size_t k = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int x = cx + dx;
        const int y = cy + dy;
        // Cells outside the kept part count as missing, even where the picture goes on beyond it.
        out[k++] =
            x < 0 || y < 0 || x >= kw || y >= kh
                ? -1.0f
                : means[static_cast<size_t>(y) * static_cast<size_t>(kw) + static_cast<size_t>(x)];
      }
    }
    return out;
  };
  for (int ry = 0; ry < out.height; ++ry) {
    for (int rx = 0; rx < out.width; ++rx) {
      // The same mapping as in PlanReduction, from result to source orientation.
      const int gx = g_.kept.left() + rx;
      const int gy = g_.kept.top() + ry;
      // Must stay in step with to_cells in PlanReduction; a difference would pick the wrong cell
      // or an index outside the sums.
      const int qx = g_.flip == FlipMode::kHorizontal ? g_.result_width - 1 - gx : gx;
      const int qy = g_.flip == FlipMode::kVertical ? g_.result_height - 1 - gy : gy;
      int ux = qx, uy = qy;
      if (g_.rotate == 90) {
        ux = qy;
        uy = g_.cells_y - 1 - qx;
      } else if (g_.rotate == 180) {
        ux = g_.cells_x - 1 - qx;
        uy = g_.cells_y - 1 - qy;
      } else if (g_.rotate == 270) {
        ux = g_.cells_x - 1 - qy;
        uy = qx;
      }
      const size_t from = static_cast<size_t>(uy - g_.kept_cells.top()) * static_cast<size_t>(kw) +
                          static_cast<size_t>(ux - g_.kept_cells.left());
      const size_t to =
          static_cast<size_t>(ry) * static_cast<size_t>(out.width) + static_cast<size_t>(rx);
      // The level is divided by the cell's area, but the own gray below by the summed alpha, so
      // clear parts do not weigh on it. A wholly clear cell gets white.
      float level = static_cast<float>(sum_level_[from] / cell_area_);
      const float alpha = static_cast<float>(sum_alpha_[from] / cell_area_);
      float own =
          sum_alpha_[from] > 0 ? static_cast<float>(sum_own_[from] / sum_alpha_[from]) : 255.0f;
      if (g_.linear) {
        // Back to sRGB only after averaging: half black and half white is 127.5 in linear light,
        // which becomes about 187.5.
        level = SrgbFromLinear(level);
        if (sum_alpha_[from] > 0) own = SrgbFromLinear(own);
      }
      // Follows the conversion because the histograms hold sRGB levels. The alpha test guards the
      // division below. In a cell of 10 x 10 source pixels, a line may cover up to 25 %.
      if (g_.keep_lines && alpha > 0) {
        const float darker =
            level -
            KeptLineLevel(level, &cell_bins_[from * 2 * kLineBins], line_share,
                          neighbours_of(ux - g_.kept_cells.left(), uy - g_.kept_cells.top()));
        level -= darker;
        // The own gray will be laid over white again with weight alpha, so it must drop by more
        // than the level: at alpha 0.5, a level 20 darker needs an own gray 40 darker. It stops at
        // black.
        own = std::max(0.0f, own - darker / alpha);
      }
      out.level[to] = level;
      out.alpha[to] = alpha;
      out.own[to] = own;
    }
  }
  return out;
}

// Runs the reducer with one cell per pixel, so each average is the pixel itself and the alpha
// handling is the same as for reduced pictures.
GrayPicture GrayFromImage(const QImage& image) {
  // AddRow reads QRgb values with colours not multiplied by alpha, which is this format's layout.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  ReduceGeometry g;
  // At least 1, so that an empty image does not divide by zero. Its kept rectangle below stays
  // empty and the returned picture has no cells.
  g.source_width = g.cells_x = g.result_width = std::max(argb.width(), 1);
  g.source_height = g.cells_y = g.result_height = std::max(argb.height(), 1);
  g.kept = g.kept_cells = g.source_needed = QRect(0, 0, argb.width(), argb.height());
  PictureReducer reducer(g);
  for (int y = 0; y < argb.height(); ++y) {
    reducer.AddRow(y, reinterpret_cast<const QRgb*>(argb.constScanLine(y)));
  }
  return reducer.Finish();
}
