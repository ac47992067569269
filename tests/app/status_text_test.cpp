// SPDX-License-Identifier: GPL-3.0-or-later
// The self-painting status text: the text as it is now, and a relayout only when a text needs
// more room than any before.
#include "widgets/status_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "support/layout_requests.h"

namespace {

// Waits until `text` has painted what its source gives (its accessible name is the text it
// shows), then delivers what that posted.
bool WaitUntilShown(StatusText* text) {
  const bool shown =
      QTest::qWaitFor([text] { return text->accessibleName() == text->text(); }, 5000);
  QApplication::processEvents();
  return shown;
}

TEST(StatusTextTest, ShowsItsSourceAndRelaysOutOnlyForMoreRoom) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* text = new StatusText(&window);
  layout->addWidget(text);
  layout->addStretch(1);
  QString now = QStringLiteral("(65, 7)  字节 180 第 7 位");
  text->SetSource([&now] { return now; });
  window.show();
  ASSERT_TRUE(WaitUntilShown(text));
  const int width = text->sizeHint().width();
  EXPECT_GT(width, 0);
  LayoutRequestCounter counter;
  window.installEventFilter(&counter);
  // Texts no wider than the first: shown, one frame after another, without a relayout.
  for (const char* shorter :
       {"(6, 7)  字节 18 第 7 位", "(1, 1)", "", "(65, 7)  字节 180 第 1 位"}) {
    now = QString::fromUtf8(shorter);
    text->Changed();
    EXPECT_EQ(text->text(), now);  // at once, though painted within a frame
    ASSERT_TRUE(WaitUntilShown(text));
  }
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(text->sizeHint().width(), width);
  // A wider one asks for more room once; the room stays when the text shrinks again.
  now = QStringLiteral("(65, 7)  字节 180 第 7 位（第 53 条）  代码 104 h  可输入（log(）");
  text->Changed();
  ASSERT_TRUE(WaitUntilShown(text));
  EXPECT_EQ(counter.count, 1);
  EXPECT_GT(text->sizeHint().width(), width);
  now = QStringLiteral("(1, 1)");
  text->Changed();
  ASSERT_TRUE(WaitUntilShown(text));
  EXPECT_EQ(counter.count, 1);
}

// A change after a frame has passed is shown at once, though the frame's timer has not been
// delivered yet; one within the frame waits for it.
TEST(StatusTextTest, AChangeAfterTheFrameIsShownAtOnce) {
  QWidget window;
  auto* text = new StatusText(&window);
  QString now = QStringLiteral("(1, 1)");
  text->SetSource([&now] { return now; });
  window.show();
  ASSERT_TRUE(WaitUntilShown(text));
  QTest::qWait(40);
  now = QStringLiteral("(2, 1)");
  text->Changed();
  EXPECT_EQ(text->accessibleName(), now) << "the first change after a quiet frame";
  now = QStringLiteral("(3, 1)");
  text->Changed();
  // A second one in the frame waits (unless this thread was held up for a frame).
  if (text->accessibleName() == now) GTEST_SKIP() << "held up between two changes";
  QTest::qSleep(20);  // no events: the timer stays undelivered
  now = QStringLiteral("(4, 1)");
  text->Changed();
  EXPECT_EQ(text->accessibleName(), now);
}

// Laid out word by word, a text shows the pixels of the whole text laid out at once.
TEST(StatusTextTest, WordsLandWhereTheWholeTextPutsThem) {
  const char* const texts[] = {
      "(72, 15)  字节 176 第 0 位（第 49 条）  代码 000（空）",
      "不可输入：12 字节",
      "a  b   c ",
      "不可输入字节：372 个\n按键列表：372 项",
  };
  // 10 pixels above and below the text, and 10 above and 11 below (a top on half a pixel).
  for (int extra : {20, 21}) {
    for (const char* sample : texts) {
      const QString text = QString::fromUtf8(sample);
      QWidget window;
      auto* status = new StatusText(&window);
      QStaticText all(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
      all.setTextFormat(Qt::PlainText);
      all.prepare(QTransform(), status->font());
      const int height = static_cast<int>(std::ceil(all.size().height())) + extra;
      status->SetSource([&text] { return text; });
      status->setGeometry(0, 0, 500, height);
      window.resize(500, height);
      window.show();
      ASSERT_TRUE(WaitUntilShown(status)) << sample;
      const QImage shown = status->grab().toImage();

      QImage whole(shown.size(), shown.format());
      whole.fill(status->palette().color(QPalette::Window));
      QPainter painter(&whole);
      painter.setPen(status->palette().color(status->foregroundRole()));
      painter.setFont(status->font());
      painter.drawStaticText(QPointF(0, (height - all.size().height()) / 2.0), all);
      painter.end();
      EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                whole.convertToFormat(QImage::Format_RGB32))
          << sample << ", " << height << " pixels high";
    }
  }
}

// Two lines take two lines' room from the start.
TEST(StatusTextTest, ReservedRoomHoldsTheLargestTextOnItsLines) {
  QWidget window;
  auto* text = new StatusText(&window);
  const int line = text->sizeHint().height();
  text->ReserveRoomFor(QStringLiteral("不可输入字节：372 个\n按键列表：372 项"));
  EXPECT_GE(text->sizeHint().height(), 2 * line - 2);
}

}  // namespace
