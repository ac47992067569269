// SPDX-License-Identifier: GPL-3.0-or-later
// Which reader decodes a file, and the two sinks of the import: the top-left corner kept as
// it is, and the area average of the fit modes.
#include "picture/picture_decoder.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <memory>
#include <new>

#include "platform/native_path.h"
#include "platform/regular_file.h"
#include "screen/screen_memory.h"

namespace picture_rows {

// The whole eight-byte signature must be there; a shorter head does not match. DecodeIconRows uses
// the same test on the start of an icon's first entry.
bool IsPng(const QByteArray& head) {
  return head.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
}
bool IsBmp(const QByteArray& head) { return head.startsWith("BM"); }
bool IsGif(const QByteArray& head) {
  return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}
// The start-of-image marker and the first byte of the next marker. The fourth byte is left out
// because it differs between JPEG variants.
bool IsJpeg(const QByteArray& head) { return head.startsWith("\xFF\xD8\xFF"); }

}  // namespace picture_rows

// A sink that takes only ARGB gets opaque rows expanded, pixel for pixel.
void RowSink::GrayRow(int y, const uint8_t* gray, int row_x0, int count, int x0, int step) {
  // The buffer is reused for the next row, so a Row override must copy the pixels it wants to
  // keep.
  expanded_.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k)
    expanded_[static_cast<size_t>(k)] = qRgb(gray[k], gray[k], gray[k]);
  Row(y, expanded_.data(), row_x0, x0, step);
}

void RowSink::RgbRow(int y, const uint8_t* rgb, int row_x0, int count, int x0, int step) {
  expanded_.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const uint8_t* p = rgb + 3 * static_cast<size_t>(k);
    expanded_[static_cast<size_t>(k)] = qRgb(p[0], p[1], p[2]);
  }
  Row(y, expanded_.data(), row_x0, x0, step);
}

// Looks the grays up first and passes them to the virtual GrayRow, so a sink that overrides only
// GrayRow still gets gray. The lookup has its own buffer because the base GrayRow fills expanded_.
// gray_of needs an entry for every index in the row; none is checked here.
void RowSink::IndexedGrayRow(int y, const uint8_t* index, const uint8_t* gray_of, int row_x0,
                             int count, int x0, int step) {
  looked_up_.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) looked_up_[static_cast<size_t>(k)] = gray_of[index[k]];
  GrayRow(y, looked_up_.data(), row_x0, count, x0, step);
}

// The first matching test decides: if the chosen reader fails, no other one is tried. Qt's reader
// gets what no test recognises.
DecodeOutcome DecodeRows(const QString& path, RowSink& sink, const DecodeLimits& limits) {
  using namespace picture_rows;
  if (!IsRegularFile(path)) return {};
  QFile file;
  if (!OpenForReading(file, path)) return {};
  try {
    // 22 bytes are the icon header and one directory entry (6 + 16), the most a test here needs.
    // Peeking leaves the position at the start, where the readers begin.
    const QByteArray head = file.peek(22);
    if (IsPng(head)) return DecodePngRows(file, sink, limits);
    if (IsBmp(head)) return DecodeBmpRows(file, sink, limits);
    if (IsGif(head)) return DecodeGifRows(file, sink, limits);
    if (IsJpeg(head)) return DecodeJpegRows(file, sink, limits);
    if (IsIcon(head)) return DecodeIconRows(file, sink, limits);
    return DecodeQtRows(file, sink, limits);
  } catch (const std::bad_alloc&) {
    return {DecodeStatus::kTooLarge, 0, 0};
  }
}

namespace {

// Keeps at most one screen of the picture, unscaled. The rectangle returned by Begin tells the
// reader which part is needed.
class TopLeftSink : public RowSink {
 public:
  QRect Begin(int width, int height) override {
    image_ = QImage(std::min(width, kDotsX), std::min(height, kDotsY), QImage::Format_ARGB32);
    // A new QImage is uninitialised; clearing it leaves pixels that no row delivers transparent.
    image_.fill(0);
    return image_.rect();
  }
  // row[0] is picture column row_x0, and only columns x0, x0 + step and so on are set. With row_x0
  // = 2, x0 = 0 and step = 4, column 0 is skipped, column 4 takes row[2] and column 8 row[6]. The
  // step must be positive or the loop would not end.
  void Row(int y, const QRgb* row, int row_x0, int x0, int step) override {
    if (y < 0 || y >= image_.height()) return;
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = x0; x < image_.width(); x += step) {
      if (x >= row_x0) line[x] = row[x - row_x0];
    }
  }
  QImage Take() { return std::move(image_); }

 private:
  QImage image_;
};

// Begin has to come first, since it creates the reducer the row methods use without a check.
// Reduced, if called, must come before the first row, because it replaces that reducer.
class ReducerSink : public RowSink {
 public:
  ReducerSink(const ImportSettings& settings, DrawingMode mode)
      : settings_(settings), mode_(mode) {}

  QRect Begin(int width, int height) override {
    planned_ = PlanReduction(width, height, settings_, mode_);
    reducer_ = std::make_unique<PictureReducer>(planned_);
    return planned_.source_needed;
  }
  int ReductionAllowed(int width, int height) override {
    // Decoding at 1/d keeps at least two source pixels per cell each way.
    for (int d = 8; d > 1; d /= 2) {
      // For 400 x 300 cells and a 4000 x 3000 picture, 1/8 gives 500 columns where 800 are needed;
      // 1/4 gives 1000 x 750, enough for 800 x 600, so 4 is returned.
      if (width / d >= 2 * planned_.cells_x && height / d >= 2 * planned_.cells_y) return d;
    }
    return 1;
  }
  // Takes the size the decoder really produces, which may be rounded. The planned geometry is
  // adapted to it, and the returned rectangle is in the reduced picture's pixels.
  QRect Reduced(int width, int height) override {
    reducer_ = std::make_unique<PictureReducer>(WithSourceSize(planned_, width, height));
    return reducer_->geometry().source_needed;
  }
  void Row(int y, const QRgb* row, int row_x0, int x0, int step) override {
    reducer_->AddRow(y, row, row_x0, x0, step);
  }
  bool TakesGray() const override { return true; }
  void GrayRow(int y, const uint8_t* gray, int row_x0, int, int x0, int step) override {
    reducer_->AddGrayRow(y, gray, row_x0, x0, step);
  }
  void RgbRow(int y, const uint8_t* rgb, int row_x0, int, int x0, int step) override {
    reducer_->AddRgbRow(y, rgb, row_x0, x0, step);
  }
  void IndexedGrayRow(int y, const uint8_t* index, const uint8_t* gray_of, int row_x0, int, int x0,
                      int step) override {
    reducer_->AddIndexedRow(y, index, gray_of, row_x0, x0, step);
  }
  // Without a Begin call there is no reducer, and the picture is empty.
  GrayPicture Finish() { return reducer_ ? reducer_->Finish() : GrayPicture(); }

 private:
  ImportSettings settings_;
  DrawingMode mode_;
  ReduceGeometry planned_;
  std::unique_ptr<PictureReducer> reducer_;
};

}  // namespace

// Changes `out` only on success. Its width and height are those of the full picture, while
// top_left may be smaller.
DecodeOutcome DecodeTopLeft(const QString& path, DecodedPicture& out, const DecodeLimits& limits) {
  TopLeftSink sink;
  const DecodeOutcome outcome = DecodeRows(path, sink, limits);
  if (outcome.status == DecodeStatus::kOk) {
    out.top_left = sink.Take();
    out.width = outcome.width;
    out.height = outcome.height;
  }
  return outcome;
}

std::optional<DecodedPicture> DecodePicture(const QString& path) {
  DecodedPicture picture;
  if (DecodeTopLeft(path, picture).status != DecodeStatus::kOk) return std::nullopt;
  return picture;
}

DecodeOutcome DecodeReduced(const QString& path, const ImportSettings& settings, DrawingMode mode,
                            GrayPicture& out, const DecodeLimits& limits) {
  ReducerSink sink(settings, mode);
  const DecodeOutcome outcome = DecodeRows(path, sink, limits);
  // After a failure or a cancel the partly filled reducer is dropped with the sink and `out` keeps
  // its old content.
  if (outcome.status == DecodeStatus::kOk) out = sink.Finish();
  return outcome;
}

QString TooLargeMessage(int width, int height) {
  return QCoreApplication::translate("PictureDecoder", "图片太大（%1 × %2 像素），无法载入")
      .arg(width)
      .arg(height);
}

// Decodes on every call without looking in kept_, so ask Kept first to save a decode. A failure is
// not kept and returns an empty picture, which ContentStart replaces with the one it was given.
GrayPicture FileReductions::operator()(const ImportSettings& settings) {
  GrayPicture out;
  if (DecodeReduced(path_, settings, mode_, out, limits_).status != DecodeStatus::kOk) {
    return GrayPicture();
  }
  kept_.emplace_back(settings, out);
  return out;
}

// Settings that differ only in tone or dithering find the same picture. The pointer leads into
// kept_, so do not hold it across a call that adds another picture.
const GrayPicture* FileReductions::Kept(const ImportSettings& settings) const {
  for (const auto& [decoded, picture] : kept_) {
    if (decoded.SameGeometry(settings)) return &picture;
  }
  return nullptr;
}
