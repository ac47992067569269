// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the help document: each one it names exists, and the size it is set at
// keeps the picture's proportions and never enlarges it, so screenshots in the PDF are
// neither stretched nor blurred.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

namespace {

// The source tree's docs folder (the test data folder need not exist, so the path is
// cleaned rather than resolved through it).
QDir DocsFolder() {
  return QDir(QDir::cleanPath(QStringLiteral(LUMIDOT_TEST_DATA_DIR "/../../docs")));
}

struct ImageUse {
  QString source;
  int width = 0;
  int height = 0;
};

// The <img> elements of the help source with their width and height attributes.
std::vector<ImageUse> ImagesOf(const QString& html) {
  std::vector<ImageUse> uses;
  const QRegularExpression element(QStringLiteral("<img\\b[^>]*>"));
  const QRegularExpression source(QStringLiteral("\\ssrc=\"([^\"]+)\""));
  const QRegularExpression width(QStringLiteral("\\swidth=\"(\\d+)\""));
  const QRegularExpression height(QStringLiteral("\\sheight=\"(\\d+)\""));
  for (auto it = element.globalMatch(html); it.hasNext();) {
    const QString tag = it.next().captured(0);
    ImageUse use;
    use.source = source.match(tag).captured(1);
    use.width = width.match(tag).captured(1).toInt();
    use.height = height.match(tag).captured(1).toInt();
    uses.push_back(use);
  }
  return uses;
}

TEST(HelpImagesTest, FindsWidthAndHeightOfEachPicture) {
  const std::vector<ImageUse> uses = ImagesOf(QStringLiteral(
      "<p><img src=\"a.png\" width=\"10\" height=\"20\"></p><img height=\"3\" src=\"b.png\">"));
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0].source, QStringLiteral("a.png"));
  EXPECT_EQ(uses[0].width, 10);
  EXPECT_EQ(uses[0].height, 20);
  EXPECT_EQ(uses[1].source, QStringLiteral("b.png"));
  EXPECT_EQ(uses[1].width, 0);
  EXPECT_EQ(uses[1].height, 3);
}

TEST(HelpImagesTest, EveryPictureIsSetAtItsOwnProportions) {
  QFile file(DocsFolder().filePath(QStringLiteral("help.html")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const std::vector<ImageUse> uses = ImagesOf(QString::fromUtf8(file.readAll()));
  ASSERT_GE(uses.size(), 8u);
  for (const ImageUse& use : uses) {
    SCOPED_TRACE(use.source.toStdString());
    const QImage image(DocsFolder().filePath(use.source));
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(use.width, 0);
    ASSERT_GT(use.height, 0);
    EXPECT_LE(use.width, image.width());
    EXPECT_LE(use.height, image.height());
    // The height the width calls for, to the nearest pixel.
    const double expected = static_cast<double>(use.width) * image.height() / image.width();
    EXPECT_NEAR(use.height, expected, 1.0)
        << "set at " << use.width << " x " << use.height << ", the picture is " << image.width()
        << " x " << image.height();
  }
}

}  // namespace
