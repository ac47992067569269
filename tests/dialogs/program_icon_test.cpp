// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon: the committed PNG files are what the drawing code makes, and the
// help document is built beside the program.
#include "dialogs/program_icon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

#include "screen/pixel_canvas.h"

namespace {

// Compares the icon made by DrawProgramIcon with the PNG files in the source tree, and checks that
// the help document was built as a PDF. The icon files are found from the test data folder through
// SourceFile and compared pixel by pixel through MaxDifference; the PDF is found from the folder
// of the running test program.
QString SourceFile(const QString& relative) {
  return QDir::cleanPath(QStringLiteral(LUMIDOT_TEST_DATA_DIR "/../../") + relative);
}

// Largest difference of any channel, alpha included.
int MaxDifference(const QImage& a, const QImage& b) {
  // The loops run over the size of the first image, so both must be equally large; the caller
  // asserts that beforehand.
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int d :
           {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
        worst = std::max(worst, std::abs(d));
      }
    }
  return worst;
}

TEST(ProgramIconTest, IsACalculatorScreenInTheProgramsColours) {
  const QImage icon = DrawProgramIcon(48);
  ASSERT_EQ(icon.size(), QSize(48, 48));
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "transparent corner";
  // Screen background and a dot of the heart.
  EXPECT_EQ(icon.pixel(35, 22) & 0xFFFFFF, PixelCanvas::ToQRgb(kEsBackColor) & 0xFFFFFF);
  EXPECT_EQ(icon.pixel(14, 12) & 0xFFFFFF, PixelCanvas::ToQRgb(kEsDotColor) & 0xFFFFFF);
}

TEST(ProgramIconTest, CommittedFilesMatchTheDrawing) {
  const struct {
    const char* path;
    int size;
  } files[] = {
      {"docs/icon-48.png", 48},
      {"data/icons/hicolor/16x16/apps/lumidot.png", 16},
      {"data/icons/hicolor/32x32/apps/lumidot.png", 32},
      {"data/icons/hicolor/48x48/apps/lumidot.png", 48},
      {"data/icons/hicolor/64x64/apps/lumidot.png", 64},
      {"data/icons/hicolor/128x128/apps/lumidot.png", 128},
      {"data/icons/hicolor/256x256/apps/lumidot.png", 256},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.path);
    // A missing or unreadable file gives a null image, which the next assertion reports.
    QImage committed(SourceFile(QString::fromLatin1(f.path)));
    ASSERT_FALSE(committed.isNull()) << "run make_icons <source folder> to write it";
    ASSERT_EQ(committed.size(), QSize(f.size, f.size));
    const QImage drawn = DrawProgramIcon(f.size).convertToFormat(QImage::Format_ARGB32);
    // A difference of up to 2 in a channel is accepted; anything larger means the file and the
    // drawing code have drifted apart.
    EXPECT_LE(MaxDifference(committed.convertToFormat(QImage::Format_ARGB32), drawn), 2);
  }
}

TEST(HelpDocumentBuildTest, PdfSitsBesideTheProgram) {
  // The tests live in <build>/tests, the program in <build>/src.
  QFile pdf(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/Lumidot-help.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  // The line break in the pattern keeps "/Type /Pages", the page tree, out of the count.
  EXPECT_GE(bytes.count("/Type /Page\n"), 4) << "fewer pages than the guide has";
}

}  // namespace
