// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap export: a 24-bit uncompressed BMP of the canvas exactly as shown, in both colour
// schemes, replacing an existing file. Failed writes are in the table of write targets.
#include "files/bitmap_export.h"

#include <QFileInfo>
#include <QtEndian>
#include <optional>

#include "document/canvas_render.h"
#include "document/dots.h"
#include "editing/editing.h"
#include "files/file_test_support.h"

namespace {

// Runs the bitmap export against a fake platform and checks the bytes that land in a temporary
// folder. A test queues the path the save dialog will answer, exports the fixture's document, then
// reads the file back and decodes header fields and pixels by hand. The expected offsets assume a
// canvas of 384 x 124 pixels and a 54-byte header, so a change of canvas size has to be followed
// here.
class BitmapExportTest : public FileTest {
 protected:
  // The answer must be queued before the export, which asks for its file name while it runs.
  void Export(const QString& path) {
    platform.save_answers.push_back(path);
    ExportBitmap(doc);
  }
  // Neither this nor U16 checks bounds, so the caller has to establish the file's length first.
  static uint32_t U32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
  }
  static uint16_t U16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
  }
  // Pixel (x, y) of a bottom-up 24-bit file, as red + 256 green + 65536 blue.
  static RgbColor FilePixel(const QByteArray& b, int x, int y) {
    // A row is 384 * 3 = 1152 bytes, already a multiple of four, so no padding enters the sum. The
    // top left pixel (0, 0) is in the last row stored, at 54 + 123 * 1152 = 141750.
    const int at = 54 + (123 - y) * 384 * 3 + 3 * x;
    // The file stores blue, green, red, hence the reversed offsets.
    return Rgb(static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]),
               static_cast<uint8_t>(b[at]));
  }
};

TEST_F(BitmapExportTest, TheFileHoldsTheCanvasAsShownInEitherScheme) {
  struct Scheme {
    const char* name;
    RgbColor back, dot;
  };
  const Scheme schemes[] = {{"ES", kEsBackColor, kEsDotColor},
                            {"ES Plus", kEsPlusBackColor, kEsPlusDotColor}};
  for (const Scheme& s : schemes) {
    SCOPED_TRACE(s.name);
    // The colours are set before anything is drawn, so that the canvas is painted in this scheme.
    settings.BackColor = s.back;
    settings.DotColor = s.dot;
    ClearPicture(doc);  // mode 1: the outlines and the control characters
    DrawDot(doc, 1, 1);
    DrawGuideGrid(doc);
    const QString path = Path(QStringLiteral("%1.bmp").arg(QString::fromLatin1(s.name)));
    Export(path);
    EXPECT_TRUE(platform.messages.empty());

    const QByteArray b = ReadBytes(path);
    const int row_size = 384 * 3;
    // Fatal on purpose: the reads below index up to byte 142901.
    ASSERT_EQ(b.size(), 54 + row_size * 124);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(b, 2), static_cast<uint32_t>(b.size()));
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 384u);
    EXPECT_EQ(U32(b, 22), 124u) << "positive height: rows bottom-up";
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u) << "uncompressed";

    // Dot (1, 1) covers the 4 x 4 pixels from (0, 0) to (3, 3); (4, 4) is the first pixel
    // diagonally past it.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(FilePixel(b, x, y), s.dot) << x << "," << y;
    }
    EXPECT_EQ(FilePixel(b, 4, 4), s.back);
    EXPECT_EQ(FilePixel(b, 31, 0), kGridColor);
    EXPECT_EQ(FilePixel(b, 383, 100), kFrameOutlineColor);
    // Counted rather than expected one by one, so a wrong file gives one failure instead of up to
    // 47616.
    int differing = 0;
    for (int y = 0; y < 124; ++y) {
      for (int x = 0; x < 384; ++x) differing += FilePixel(b, x, y) != doc.Screen.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    const QImage read_back(path);
    EXPECT_EQ(read_back.size(), QSize(384, 124)) << "other programs read it";
  }
}

TEST_F(BitmapExportTest, AsksForABmpName) {
  platform.program_folder = QStringLiteral("/nonexistent-program-folder");
  platform.pictures_folder = dir.path();
  // No answer is queued here, which the fake platform treats as a cancelled dialog.
  ExportBitmap(doc);
  ASSERT_EQ(platform.save_requests.size(), 1u);
  const FileDialogRequest& r = platform.save_requests[0];
  EXPECT_EQ(r.title, QStringLiteral("保存显示图片"));
  EXPECT_EQ(r.filters, QStringList{QStringLiteral("位图文件 (*.bmp)")});
  EXPECT_EQ(r.folder, dir.path());
  EXPECT_EQ(r.default_suffix, QStringLiteral("bmp"));
  EXPECT_TRUE(r.confirm_overwrite);
  EXPECT_TRUE(Entries().isEmpty()) << "a cancelled export writes nothing";
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(BitmapExportTest, ReplacesAnExistingFileWhole) {
  const QString path = Path(QStringLiteral("old.bmp"));
  // Longer than the 142902 bytes of an export, so a tail left from the old file would show in the
  // size.
  ASSERT_TRUE(WriteBytes(path, Pattern(300000)));
  const QString before_caption = doc.controls.caption;
  const MemoryImage memory = doc.ScreenMemory;
  Export(path);
  EXPECT_EQ(QFileInfo(path).size(), 54 + 384 * 3 * 124);
  // An export is not a save: memory, caption and current file stay as they were.
  EXPECT_EQ(doc.ScreenMemory, memory);
  EXPECT_EQ(doc.controls.caption, before_caption);
  EXPECT_TRUE(doc.CurrentFile.isEmpty());
}

}  // namespace
