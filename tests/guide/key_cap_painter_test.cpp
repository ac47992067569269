// SPDX-License-Identifier: GPL-3.0-or-later
// Drawn key caps: the width measured beforehand is the width drawn, so the checklist and
// the window can shrink a long entry to fit, and nothing is drawn past it.
#include "guide/key_cap_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include "guide/guide_fixture.h"

namespace {

TEST(KeyCapPainterTest, TheMeasuredWidthIsTheDrawnWidth) {
  const struct {
    const char* item;
    int code;
  } cases[] = {
      {"log(", 104},                    // one cap
      {"CONST 01", 1},                  // prefix and digits
      {"∑x²  = [CONST 15] + 1", 16},    // brackets and offset
      {"Y", 89},                        // an unlabelled cap
      {"45678981234567899123456", -1},  // 23 caps
      {"[13]×18", -1},                  // a repeat
  };
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const QString item = QString::fromUtf8(c.item);
    const EntryKeying keying = c.code >= 0 ? KeyingForCode(c.code, item) : KeyingForText(item);
    ASSERT_TRUE(keying.Typeable());
    const double height = 40;
    const double width = KeyingWidth(keying, font, height);
    QImage image(static_cast<int>(width) + 200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    double drawn = 0;
    {
      QPainter painter(&image);
      drawn = PaintKeying(painter, QPointF(10, 10), keying, font, height);
    }
    EXPECT_NEAR(drawn, width, 0.01);
    int rightmost = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 200) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 10 + width * 0.5) << "something is drawn";
    EXPECT_LE(rightmost, 10 + width + 2) << "nothing past the measured width";
  }
}

}  // namespace
