// SPDX-License-Identifier: GPL-3.0-or-later
// PNG export: the dots alone at 1 to 16 pixels a dot, in the screen's colours or black on
// white, as edited or as the preview shows them; written so that a failure keeps nothing.
#include "files/png_export.h"

#include <QImage>

#include "document/validation.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/typing.h"
#include "files/file_test_support.h"

namespace {

class PngExportTest : public FileTest {
 protected:
  // Dot (1, 1) outside the block; block byte 132 with its left dot only, which the frame
  // shows at (65, 28) and the single loop at its own place (1, 12); the control characters
  // 104, 152, 104 in bytes 180 to 182 (the frame's row 7, the single loop's row 16).
  void Fixture() {
    doc.ScreenMemory.fill(0);
    doc.ScreenMemory[0] = 0x80;
    doc.ScreenMemory[132] = 0x80;
    doc.ScreenMemory[180] = 104;
    doc.ScreenMemory[181] = 152;
    doc.ScreenMemory[182] = 104;
  }
  static int CountPixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  }
};

struct PixelCheck {
  int x, y;
  bool ink;
};

TEST_F(PngExportTest, WritesTheDotsAtEachScaleAndAsThePreview) {
  struct Case {
    const char* name;
    int mode_button;
    PngExportOptions options;
    int width, height;
    int ink_pixels;
    std::vector<PixelCheck> pixels;
  };
  const Case cases[] = {
      {"frame, 4 px a dot",
       0,
       {4, false, false},
       384,
       124,
       11 * 16,
       {{0, 0, true},
        {3, 3, true},
        {4, 0, false},
        {256, 108, true},  // byte 132 in the frame
        {259, 111, true},
        {0, 44, false},   // not at its own place
        {260, 24, true},  // 104 = 01101000: dots 66, 67 and 69 of row 7
        {256, 24, false}}},
      {"single loop, 4 px a dot",
       1,
       {4, false, false},
       384,
       124,
       11 * 16,
       {{0, 0, true}, {0, 44, true}, {256, 108, false}, {4, 60, true}, {0, 60, false}}},
      {"frame, 1 px a dot, black on white",
       0,
       {1, false, true},
       96,
       31,
       11,
       {{0, 0, true}, {64, 27, true}, {0, 11, false}, {65, 6, true}, {64, 6, false}}},
      {"frame, 16 px a dot",
       0,
       {16, false, false},
       1536,
       496,
       11 * 256,
       {{15, 15, true}, {16, 0, false}, {1024, 432, true}, {1039, 447, true}}},
      // Every byte shows block byte (i - 28) mod 100 and the empty ones the fill character
      // 48 = 00110000: 4 x 1 dots of byte 132, 3 x 9 of the control characters, 71 empty
      // bytes shown 4 times and 25 shown 3 times, 2 dots each.
      {"frame, preview, 1 px a dot",
       0,
       {1, true, false},
       96,
       31,
       4 + 27 + (71 * 4 + 25 * 3) * 2,
       {{0, 0, false},  // byte 0 shows block byte 200, empty
        {2, 0, true},
        {3, 0, true},
        {64, 2, true},  // byte 32 shows byte 132
        {65, 2, false},
        {0, 11, true},  // byte 132 at its own place: no frame in the preview
        {0, 15, false},
        {1, 15, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectModeButton(doc, c.mode_button);
    Fixture();
    const QImage image = PngPicture(doc, c.options);
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), c.height);
    const QRgb ink = c.options.black_on_white ? qRgb(0, 0, 0) : PixelCanvas::ToQRgb(Ink());
    const QRgb back = c.options.black_on_white ? qRgb(255, 255, 255) : PixelCanvas::ToQRgb(Back());
    EXPECT_EQ(CountPixels(image, ink), c.ink_pixels);
    EXPECT_EQ(CountPixels(image, back), c.width * c.height - c.ink_pixels) << "no third colour";
    for (const PixelCheck& p : c.pixels) {
      EXPECT_EQ(image.pixel(p.x, p.y), p.ink ? ink : back) << p.x << "," << p.y;
    }
  }
}

TEST_F(PngExportTest, LeavesOutGridsMarksAndTheCursor) {
  // Frame mode with the grid and an untypeable byte marked by the check.
  ClearPicture(doc);
  doc.ScreenMemory[140] = 200;  // MatA, which cannot be typed
  doc.AutoCheck = true;
  MemRedraw(doc, 0);
  DrawGuideGrid(doc);
  Valid(doc, true);
  EXPECT_GT(MarkedPixels(), 0);
  QImage image = PngPicture(doc, PngExportOptions());
  const QRgb ink = PixelCanvas::ToQRgb(Ink());
  const QRgb back = PixelCanvas::ToQRgb(Back());
  EXPECT_EQ(CountPixels(image, ink) + CountPixels(image, back), 384 * 124);
  // 200 = 11001000 and 104, 152, 104: 3 + 9 dots
  EXPECT_EQ(CountPixels(image, ink), 12 * 16);

  // The lettering page: an A, the cell lines and the cursor bar in the empty next cell.
  SelectModeButton(doc, 3);
  ScreenKeyPress(doc, 'A');
  ShowCursorBar(doc);
  ASSERT_EQ(doc.Screen.Pixel(4 * 8 - 4, 4 * 7 - 4), kCursorColor);
  image = PngPicture(doc, PngExportOptions());
  EXPECT_EQ(image.pixel(4 * 8 - 4, 4 * 7 - 4), back) << "no cursor bar";
  EXPECT_EQ(image.pixel(24, 0), back) << "no cell line";
  EXPECT_EQ(CountPixels(image, ink) + CountPixels(image, back), 384 * 124);
  EXPECT_GT(CountPixels(image, ink), 0);
}

TEST_F(PngExportTest, TheWindowExportsThePreviewWhileItIsShown) {
  Fixture();
  TogglePreview(doc);
  const QImage image = PngPicture(doc, PngExportOptions{1, false, false});
  EXPECT_EQ(image.pixel(0, 0), PixelCanvas::ToQRgb(Back()));
  EXPECT_EQ(image.pixel(2, 0), PixelCanvas::ToQRgb(Ink()));
  EXPECT_EQ(image.pixel(64, 2), PixelCanvas::ToQRgb(Ink()));
}

TEST_F(PngExportTest, TheMenuCommandAsksForANameAndWritesThePicture) {
  platform.pictures_folder = dir.path();
  ExportPng(doc);
  ASSERT_EQ(platform.save_requests.size(), 1u);
  EXPECT_EQ(platform.save_requests[0].filters, QStringList{QStringLiteral("PNG 图片 (*.png)")});
  EXPECT_EQ(platform.save_requests[0].default_suffix, QStringLiteral("png"));
  EXPECT_TRUE(platform.save_requests[0].confirm_overwrite);
  EXPECT_TRUE(Entries().isEmpty()) << "a cancelled export writes nothing";

  Fixture();
  const QString path = Path(QStringLiteral("dots.png"));
  platform.save_answers.push_back(path);
  ExportPng(doc);
  EXPECT_TRUE(platform.messages.empty());
  QImage written;
  ASSERT_TRUE(written.load(path, "PNG"));
  EXPECT_EQ(written.size(), QSize(384, 124));
  EXPECT_EQ(written.pixel(0, 0), PixelCanvas::ToQRgb(Ink()));
  EXPECT_EQ(written.pixel(4, 0), PixelCanvas::ToQRgb(Back()));

  platform.save_answers.push_back(Path(QStringLiteral("none/dots.png")));
  ExportPng(doc);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("保存失败!"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("dots.png")});
}

}  // namespace
