// SPDX-License-Identifier: GPL-3.0-or-later
// "从照片读取屏幕…": the photo with the display window's four corners as handles to drag, and
// beside it the screen read inside them, uncertain dots marked. It changes nothing itself;
// "作为图案打开" accepts it and the window makes the read screen the picture.
#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>

#include "document/document.h"
#include "readback/screen_photo.h"

class QLabel;
class QPushButton;

// The photo scaled to fit, the window read outlined, the dot grid found, and the handles.
class PhotoCornersView : public QWidget {
  Q_OBJECT

 public:
  explicit PhotoCornersView(QWidget* parent = nullptr);
  // `preview` shows the photo at `scale` photo pixels per pixel.
  void SetPhoto(const QImage& preview, double scale);
  void SetCorners(const ScreenCorners& corners);
  const ScreenCorners& corners() const { return corners_; }
  void SetGrid(const ScreenCorners& grid);
  // Where a point of the photo is shown in the widget.
  QPointF ToWidget(const QPointF& photo_point) const;
  QSize sizeHint() const override { return QSize(720, 540); }

 signals:
  void CornersChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRectF ImageRect() const;
  QPointF ToPhoto(const QPointF& widget_point) const;

  QImage preview_;
  double scale_ = 1;
  ScreenCorners corners_;
  ScreenCorners grid_;
  int dragging_ = -1;
};

// The 96 x 31 dots read, enlarged; uncertain dots ringed in orange.
class ReadingView : public QWidget {
 public:
  explicit ReadingView(QWidget* parent = nullptr);
  // Nothing shows a blank screen.
  void SetReading(const std::optional<ScreenReading>& reading);
  // The screen expected: dots read otherwise are drawn red (read dark) or pink (read blank).
  void SetExpected(const MemoryImage& expected) {
    expected_ = expected;
    update();
  }
  QSize sizeHint() const override { return QSize(kDotsX * 4 + 2, kDotsY * 4 + 2); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<ScreenReading> reading_;
  std::optional<MemoryImage> expected_;
};

class ReadPhotoDialog : public QDialog {
  Q_OBJECT

 public:
  // `can_open` says whether the current mode can take the screen as its picture.
  ReadPhotoDialog(ScreenPhoto photo, bool can_open, QWidget* parent = nullptr);

  // The reading of the corners as they are; nothing while they enclose no area.
  const std::optional<ScreenReading>& reading() const { return reading_; }
  // Moves the corners and reads again (as dragging the handles does).
  void SetCorners(const ScreenCorners& corners);
  // Checking a typed screen: the reading is compared with `expected` (differing dots marked,
  // counted under it), and accepting is "在找错中标出".
  void SetExpected(const MemoryImage& expected);
  PhotoCornersView* photo_view() const { return view_; }

 private:
  void ReadAgain();

  ScreenPhoto photo_;
  std::optional<ScreenReading> reading_;
  PhotoCornersView* view_ = nullptr;
  ReadingView* reading_view_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* open_ = nullptr;
  bool can_open_ = false;
  std::optional<MemoryImage> expected_;
  // No window was found and the handles have not been moved yet.
  bool not_found_ = false;
};

// The text under the read screen: how many dots are uncertain.
QString ReadingSummary(const ScreenReading& reading);
// The dots in which two screens differ, by bit index DotBit(X, Y).
std::vector<int> DifferingDots(const MemoryImage& a, const MemoryImage& b);

// Checks a typed screen: reads the photo at `path` (or `image`) with the dialog compared with
// `expected`; `mark` gets the dots in which the screen read differs when the user accepts.
// A photo that cannot be decoded is reported.
void OpenCheckPhotoDialogFor(Document& doc, const QString& path, const MemoryImage& expected,
                             QWidget* parent, std::function<void(const std::vector<int>&)> mark);
void OpenCheckPhotoDialogFor(const QImage& image, const MemoryImage& expected, QWidget* parent,
                             std::function<void(const std::vector<int>&)> mark);

// Asks for a photo (the import's open dialog), reads it and opens the dialog over `parent`
// without waiting for it. A photo that cannot be decoded is reported. When the user accepts,
// `open` gets the screen read.
void OpenReadPhotoDialog(Document& doc, QWidget* parent,
                         std::function<void(const MemoryImage&)> open);
// The same for the photo at `path`.
void OpenReadPhotoDialogFor(Document& doc, const QString& path, QWidget* parent,
                            std::function<void(const MemoryImage&)> open);
