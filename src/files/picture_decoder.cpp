// Picture decoding: libpng row by row for PNG, Qt's readers for everything else.
#include "files/picture_decoder.h"

#include <png.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <new>
#include <vector>

#include "screen/screen_memory.h"

namespace {

constexpr int kPngSignatureSize = 8;

// ---- PNG ----
//
// libpng reports errors by longjmp. The functions that call it (ReadPngHeader,
// ReadPngRows) hold no objects with destructors, and everything they fill is owned by
// the caller.

void PngRead(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<QFile*>(png_get_io_ptr(png));
  if (file->read(reinterpret_cast<char*>(data), static_cast<qint64>(length)) !=
      static_cast<qint64>(length)) {
    png_error(png, "unexpected end of file");
  }
}

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void PngWarning(png_structp, png_const_charp) {}

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int passes = 1;
  size_t row_bytes = 0;
};

// Reads the chunks before the image data and sets the transforms that turn every pixel
// into 8-bit RGBA.
bool ReadPngHeader(png_structp png, png_infop info, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_sig_bytes(png, kPngSignatureSize);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  header->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->row_bytes = png_get_rowbytes(png, info);
  return true;
}

using KeptPixels = std::array<QRgb, kDotsX * kDotsY>;

void KeepRow(const png_byte* row, int y, int keep_width, int pass, bool interlaced,
             KeptPixels* kept) {
  for (int x = 0; x < keep_width; ++x) {
    if (interlaced && !PNG_COL_IN_INTERLACE_PASS(x, pass)) continue;
    const png_byte* p = row + 4 * x;
    (*kept)[y * kDotsX + x] = qRgba(p[0], p[1], p[2], p[3]);
  }
}

// Reads rows until the last one that is kept. An interlaced picture spreads every row
// over all seven passes, so it is read through to its last pass.
bool ReadPngRows(png_structp png, const PngHeader* header, png_bytep scratch, KeptPixels* kept) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int keep_width = static_cast<int>(std::min<png_uint_32>(header->width, kDotsX));
  const int keep_height = static_cast<int>(std::min<png_uint_32>(header->height, kDotsY));
  if (header->passes == 1) {
    for (int y = 0; y < keep_height; ++y) {
      png_read_row(png, scratch, nullptr);
      KeepRow(scratch, y, keep_width, 0, false, kept);
    }
    return true;
  }
  for (int pass = 0; pass < header->passes; ++pass) {
    for (png_uint_32 y = 0; y < header->height; ++y) {
      png_read_row(png, scratch, nullptr);
      if (y < static_cast<png_uint_32>(keep_height) && PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
        KeepRow(scratch, static_cast<int>(y), keep_width, pass, true, kept);
      }
    }
  }
  return true;
}

struct PngReadStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

std::optional<DecodedPicture> DecodePng(QFile& file) {
  PngReadStruct s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!s.png) return std::nullopt;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return std::nullopt;
  png_set_read_fn(s.png, &file, PngRead);

  PngHeader header;
  if (!ReadPngHeader(s.png, s.info, &header)) return std::nullopt;
  if (header.width == 0 || header.height == 0 || header.row_bytes < 4 * size_t{header.width}) {
    return std::nullopt;
  }
  std::vector<png_byte> scratch(header.row_bytes);
  KeptPixels kept{};
  if (!ReadPngRows(s.png, &header, scratch.data(), &kept)) return std::nullopt;

  DecodedPicture picture;
  picture.width = static_cast<int>(header.width);
  picture.height = static_cast<int>(header.height);
  const int w = std::min(picture.width, kDotsX);
  const int h = std::min(picture.height, kDotsY);
  picture.top_left = QImage(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.top_left.scanLine(y));
    std::copy_n(kept.begin() + y * kDotsX, w, line);
  }
  return picture;
}

// ---- everything else ----

// Reads through to a file and notes when a reader asks for bytes at its end. Qt's readers
// fill in what is missing from a file cut short and report success; a request at the end
// during decoding shows the picture is incomplete.
class EndGuard : public QIODevice {
 public:
  explicit EndGuard(QFile& file) : file_(file) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  bool isSequential() const override { return false; }
  qint64 size() const override { return file_.size(); }
  bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_.seek(pos); }
  bool ReadAtEnd() const { return read_at_end_; }
  void Forget() { read_at_end_ = false; }

 protected:
  qint64 readData(char* data, qint64 maxlen) override {
    const qint64 n = file_.read(data, maxlen);
    if (maxlen > 0 && n == 0 && file_.atEnd()) read_at_end_ = true;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile& file_;
  bool read_at_end_ = false;
};

// An uncompressed BMP whose pixel rows run past the end of the file. Qt's reader stops at
// the first short row without asking again, and keeps what it had.
bool BmpRowsCutShort(QFile& file) {
  const qint64 start = file.pos();
  const QByteArray head = file.read(34);
  file.seek(start);
  if (head.size() < 26 || !head.startsWith("BM")) return false;
  const auto u16 = [&head](int at) {
    return static_cast<quint32>(static_cast<uchar>(head[at])) |
           static_cast<quint32>(static_cast<uchar>(head[at + 1])) << 8;
  };
  const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
  const qint64 offset = u32(10);
  const quint32 header_size = u32(14);
  qint64 width = 0;
  qint64 height = 0;
  quint32 bits = 0;
  quint32 compression = 0;
  if (header_size == 12) {
    width = u16(18);
    height = u16(20);
    bits = u16(24);
  } else if (header_size >= 40 && head.size() >= 34) {
    width = static_cast<qint32>(u32(18));
    height = static_cast<qint32>(u32(22));
    bits = u16(28);
    compression = u32(30);
  } else {
    return false;
  }
  if (compression != 0 && compression != 3) return false;  // run-length data has no fixed size
  if (width <= 0 || bits == 0 || bits > 32) return false;
  const qint64 stride = (width * bits + 31) / 32 * 4;
  const qint64 available = file.size() - offset;
  if (available < 0) return true;
  // Compared by division: a forged header's rows times its stride overflows 64 bits.
  return std::abs(height) > available / stride;
}

qint64 PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<qint64>(pages) * page_size;
}

std::optional<DecodedPicture> DecodeWithQt(QFile& file) {
  if (BmpRowsCutShort(file)) return std::nullopt;
  EndGuard guard(file);
  QImageReader reader(&guard);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (size.isValid()) {
    const QRect keep(0, 0, std::min(size.width(), kDotsX), std::min(size.height(), kDotsY));
    if (reader.supportsOption(QImageIOHandler::ClipRect)) {
      // Decodes only the rows and columns kept (JPEG).
      reader.setClipRect(keep);
    } else {
      // The whole picture is decoded first; allow it what it needs (four bytes a pixel),
      // but not more than half of the memory there is. Counted in pixels, so that no
      // header can overflow it.
      const qint64 pixels = qint64{size.width()} * size.height();
      const qint64 physical = PhysicalMemory();
      if (physical > 0 && pixels > physical / 8) return std::nullopt;
      const qint64 megabytes = std::min<qint64>(pixels / (256 * 1024) + 1, INT_MAX);
      reader.setAllocationLimit(
          static_cast<int>(std::max<qint64>(megabytes, reader.allocationLimit())));
    }
  }
  // Finding the size may scan the whole file (GIF counts its frames); only the decoding
  // itself must not run out of data.
  guard.Forget();
  QImage image = reader.read();
  if (image.isNull() || guard.ReadAtEnd()) return std::nullopt;
  DecodedPicture picture;
  picture.width = size.isValid() ? size.width() : image.width();
  picture.height = size.isValid() ? size.height() : image.height();
  picture.top_left =
      image.copy(0, 0, std::min(image.width(), kDotsX), std::min(image.height(), kDotsY));
  // A name ending in "@2x" makes Qt mark the image as high-resolution; pixels are pixels here.
  picture.top_left.setDevicePixelRatio(1.0);
  return picture;
}

}  // namespace

std::optional<DecodedPicture> DecodePicture(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  try {
    png_byte signature[kPngSignatureSize];
    const qint64 got = file.read(reinterpret_cast<char*>(signature), kPngSignatureSize);
    if (got == kPngSignatureSize && png_sig_cmp(signature, 0, kPngSignatureSize) == 0) {
      return DecodePng(file);
    }
    if (!file.seek(0)) return std::nullopt;
    return DecodeWithQt(file);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}
