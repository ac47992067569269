// SPDX-License-Identifier: GPL-3.0-or-later
// The read-back dialog's widgets: painting the photo and the reading, dragging the handles.
#include "widgets/read_photo_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "files/picture_import.h"
#include "readback/reading_as_picture.h"

namespace {

// Turns a photo of the screen into a reading that the user can correct by hand. Dragging a handle
// in PhotoCornersView moves a corner, kept in photo coordinates, and emits CornersChanged.
// ReadPhotoDialog::ReadAgain then reads inside the corners, gives the grid back to the photo view
// and the reading to ReadingView, and rewrites the status line. The free functions at the end load
// the photo, open the dialog without waiting and, on acceptance, pass the screen or its differing
// dots to a callback.
constexpr double kHandleRadius = 7;
// How near the pointer must be to take a handle, in widget pixels.
constexpr double kGrabDistance = 16;

// Corners for a photo in which no screen was found: a window of the display's shape in the
// middle, for the user to drag onto it.
ScreenCorners MiddleCorners(int width, int height) {
  const double w = 0.5 * width;
  // A photo of 1000 by 800 gives w = 500 and h = 181.8. At 1000 by 200 the height is capped at
  // 100, which keeps the corners inside the photo.
  const double h = std::min(0.5 * height, w * 36 / 99);
  const QPointF c(width / 2.0, height / 2.0);
  // The order runs round the window from the top left, by the top right and bottom right to the
  // bottom left, so the outline drawn through the corners does not cross itself.
  return {c + QPointF(-w / 2, -h / 2), c + QPointF(w / 2, -h / 2), c + QPointF(w / 2, h / 2),
          c + QPointF(-w / 2, h / 2)};
}

}  // namespace

PhotoCornersView::PhotoCornersView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PhotoView"));
  setMinimumSize(320, 240);
  setMouseTracking(true);
}

void PhotoCornersView::SetPhoto(const QImage& preview, double scale) {
  preview_ = preview;
  scale_ = scale;
  update();
}

void PhotoCornersView::SetCorners(const ScreenCorners& corners) {
  corners_ = corners;
  update();
}

void PhotoCornersView::SetGrid(const ScreenCorners& grid) {
  grid_ = grid;
  update();
}

QRectF PhotoCornersView::ImageRect() const {
  if (preview_.isNull()) return QRectF();
  // The smaller ratio makes the whole preview fit. A preview of 1600 by 900 in a widget of 720 by
  // 540 gives min(0.45, 0.6) = 0.45, so it is drawn 720 by 405 with its top at 67.5.
  const double f =
      std::min(double(width()) / preview_.width(), double(height()) / preview_.height());
  const QSizeF size(preview_.width() * f, preview_.height() * f);
  return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPointF PhotoCornersView::ToWidget(const QPointF& p) const {
  const QRectF r = ImageRect();
  if (r.isEmpty()) return p;
  // Widget pixels per photo pixel. If that 1600-wide preview has scale_ 2.5, the photo is 4000
  // wide and f = 720 / 4000 = 0.18, so photo point (2000, 1000) is shown at (360, 247.5).
  const double f = r.width() / (preview_.width() * scale_);
  return r.topLeft() + p * f;
}

// The inverse of ToWidget. The result is not clamped, so a handle dragged beyond the picture gets
// coordinates outside the photo.
QPointF PhotoCornersView::ToPhoto(const QPointF& p) const {
  const QRectF r = ImageRect();
  // Without a picture f could not be formed, and the division below needs it to be above zero.
  if (r.isEmpty()) return p;
  const double f = r.width() / (preview_.width() * scale_);
  return (p - r.topLeft()) / f;
}

void PhotoCornersView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const QRectF r = ImageRect();
  if (r.isEmpty()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(r, preview_);
  p.setRenderHint(QPainter::Antialiasing);
  auto polygon = [&](const ScreenCorners& c) {
    return QPolygonF({ToWidget(c[0]), ToWidget(c[1]), ToWidget(c[2]), ToWidget(c[3])});
  };
  p.setPen(QPen(QColor(255, 160, 0), 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  // Drawn first, so the solid outline covers it where the two coincide, as they do when there is
  // no reading.
  p.drawPolygon(polygon(grid_));
  p.setPen(QPen(QColor(0, 200, 80), 2));
  p.drawPolygon(polygon(corners_));
  for (int k = 0; k < 4; ++k) {
    p.setBrush(k == dragging_ ? QColor(0, 200, 80) : QColor(255, 255, 255, 200));
    p.drawEllipse(ToWidget(corners_[k]), kHandleRadius, kHandleRadius);
  }
}

void PhotoCornersView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Starting from the limit makes this search find the nearest handle closer than 16 pixels; on a
  // tie the lower index wins. With none in reach dragging_ stays -1 and moves are ignored.
  double best = kGrabDistance;
  dragging_ = -1;
  for (int k = 0; k < 4; ++k) {
    const QPointF d = ToWidget(corners_[k]) - event->position();
    const double distance = std::hypot(d.x(), d.y());
    if (distance < best) {
      best = distance;
      dragging_ = k;
    }
  }
  update();
}

void PhotoCornersView::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ < 0) return;
  corners_[static_cast<size_t>(dragging_)] = ToPhoto(event->position());
  update();
  // Comes after the corner is stored, because the dialog answers by reading corners() at once.
  // Each move of a drag therefore costs a full reading.
  emit CornersChanged();
}

void PhotoCornersView::mouseReleaseEvent(QMouseEvent*) {
  dragging_ = -1;
  update();
}

ReadingView::ReadingView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReadingView"));
  setMinimumSize(sizeHint());
}

void ReadingView::SetReading(const std::optional<ScreenReading>& reading) {
  reading_ = reading;
  update();
}

void ReadingView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Whole pixels per dot, after one pixel of border on either side. The size hint of 386 by 126
  // gives 384 / 96 = 4 and 124 / 31 = 4. The lower limit of 2 leaves a dot one pixel wide beside
  // its gap.
  const int dot = std::max(2, std::min((width() - 2) / kDotsX, (height() - 2) / kDotsY));
  const QRect area(0, 0, dot * kDotsX + 2, dot * kDotsY + 2);
  p.fillRect(area, QColor(178, 190, 160));
  if (!reading_) return;
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      const int bit = DotBit(X, Y);
      // One pixel short of the cell, so background shows between dots. With dot = 4, X = 2 starts
      // at 5 and is 3 wide.
      const QRect r(1 + (X - 1) * dot, 1 + (Y - 1) * dot, dot - 1, dot - 1);
      const bool dark = GetBit(reading_->memory, bit);
      if (expected_ && dark != GetBit(*expected_, bit)) {
        p.fillRect(r, dark ? QColor(200, 0, 0) : QColor(255, 150, 150));
      } else if (dark) {
        p.fillRect(r, QColor(40, 46, 44));
      }
      if (reading_->uncertain[static_cast<size_t>(bit)]) {
        p.setPen(QColor(255, 140, 0));
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height; the adjustment keeps the ring on its own dot.
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
    }
  }
}

std::vector<int> DifferingDots(const MemoryImage& a, const MemoryImage& b) {
  std::vector<int> dots;
  // Runs over the 96 x 31 = 2976 bits, so the result is in ascending order without duplicates.
  for (int bit = 0; bit < kDotsX * kDotsY; ++bit) {
    if (GetBit(a, bit) != GetBit(b, bit)) dots.push_back(bit);
  }
  return dots;
}

QString ReadingSummary(const ScreenReading& reading) {
  if (reading.uncertain_count == 0)
    return QCoreApplication::translate("ReadPhotoDialog", "读出了全部 2976 个点。");
  // The count is passed twice: translate uses it to choose the plural form, and arg puts it in the
  // text.
  return QCoreApplication::translate("ReadPhotoDialog",
                                     "有 %1 个点拿不准（橙色框），请检查照片或调整四个角。",
                                     nullptr, reading.uncertain_count)
      .arg(reading.uncertain_count);
}

ReadPhotoDialog::ReadPhotoDialog(ScreenPhoto photo, bool can_open, QWidget* parent)
    : QDialog(parent), photo_(std::move(photo)) {
  setObjectName(QStringLiteral("ReadPhotoDialog"));
  setWindowTitle(tr("从照片读取屏幕"));
  view_ = new PhotoCornersView(this);
  double scale = 1;
  // Preview fills in scale. The two must reach the view together, since its coordinate mapping
  // multiplies the preview's width by the scale.
  const QImage preview = photo_.Preview(1600, &scale);
  view_->SetPhoto(preview, scale);
  reading_view_ = new ReadingView(this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLabel"));
  status_->setWordWrap(true);
  auto* hint = new QLabel(tr("拖动四个圆点，使绿框对准显示屏的四个角。"), this);
  hint->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  open_ = buttons->addButton(tr("作为图案打开"), QDialogButtonBox::AcceptRole);
  open_->setObjectName(QStringLiteral("OpenAsPicture"));
  can_open_ = can_open;
  if (!can_open) open_->setToolTip(tr("拼字助手中不能打开图案"));
  QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(tr("读出的屏幕："), this));
  side->addWidget(reading_view_);
  side->addWidget(status_);
  side->addWidget(hint);
  side->addStretch(1);
  side->addWidget(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(side);

  const std::optional<ScreenCorners> found = photo_.FindScreen();
  view_->SetCorners(found ? *found : MiddleCorners(photo_.width(), photo_.height()));
  // Must be set before ReadAgain, which words the status from it. The view's SetCorners emits
  // nothing, so the flag holds until a handle is dragged or the dialog's own SetCorners is called.
  not_found_ = !found;
  ReadAgain();
  connect(view_, &PhotoCornersView::CornersChanged, this, [this] {
    not_found_ = false;
    ReadAgain();
  });
}

void ReadPhotoDialog::SetExpected(const MemoryImage& expected) {
  expected_ = expected;
  reading_view_->SetExpected(expected);
  open_->setText(tr("在找错中标出"));
  open_->setToolTip(tr("把读出的屏幕与检查图不同的点交给找错"));
  // Accepting now hands over differing dots instead of a picture, so the limit given to the
  // constructor no longer applies.
  can_open_ = true;
  ReadAgain();
}

void ReadPhotoDialog::SetCorners(const ScreenCorners& corners) {
  not_found_ = false;
  view_->SetCorners(corners);
  // Called directly because setting the view's corners does not emit CornersChanged.
  ReadAgain();
}

void ReadPhotoDialog::ReadAgain() {
  reading_ = photo_.Read(view_->corners());
  // Without a reading the grid falls back to the corners, so the grid of an earlier reading does
  // not linger.
  view_->SetGrid(reading_ ? reading_->grid : view_->corners());
  reading_view_->SetReading(reading_);
  QString text = reading_ ? ReadingSummary(*reading_) : tr("四个角没有围出照片中的一块区域。");
  if (reading_ && expected_) {
    const size_t differing = DifferingDots(reading_->memory, *expected_).size();
    // Each later sentence is put in front of the text so far: the status reads not found, then the
    // comparison, then the uncertain dots. Joining through tr lets a translation put a space
    // between sentences.
    text =
        tr("%1%2", "one sentence, then the next")
            .arg(differing == 0 ? tr("与检查图完全一致。")
                                : tr("与检查图有 %1 个点不同（红色：多出的点，粉色：缺少的点）。",
                                     nullptr, static_cast<int>(differing))
                                      .arg(differing),
                 text);
  }
  if (not_found_) {
    text = tr("%1%2", "one sentence, then the next").arg(tr("照片中没有找到计算器屏幕。"), text);
  }
  status_->setText(text);
  // Evaluated after each reading, so the button goes dead while the corners enclose no area and
  // comes back once they do.
  open_->setEnabled(can_open_ && reading_.has_value());
}

void OpenReadPhotoDialog(Document& doc, QWidget* parent,
                         std::function<void(const MemoryImage&)> open) {
  // Cancelling the file question ends here, and open is not called.
  if (const std::optional<QString> path = AskPictureFile(doc)) {
    OpenReadPhotoDialogFor(doc, *path, parent, std::move(open));
  }
}

void OpenReadPhotoDialogFor(Document& doc, const QString& path, QWidget* parent,
                            std::function<void(const MemoryImage&)> open) {
  QString failure;
  std::optional<ScreenPhoto> photo = ScreenPhoto::Load(path, &failure);
  if (!photo) {
    doc.platform.MessageBox(failure, MessageIcon::kWarning);
    return;
  }
  auto* dialog = new ReadPhotoDialog(std::move(*photo), CanOpenReadingAsPicture(doc), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // This function returns while the dialog is still up, so the callback moves into the connection.
  // Deletion on close is deferred, so the reading still exists when accepted arrives.
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, open = std::move(open)] {
    if (dialog->reading()) open(dialog->reading()->memory);
  });
  dialog->open();
}

namespace {

void OpenCheckDialog(ScreenPhoto photo, const MemoryImage& expected, QWidget* parent,
                     std::function<void(const std::vector<int>&)> mark) {
  auto* dialog = new ReadPhotoDialog(std::move(photo), true, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QCoreApplication::translate("ReadPhotoDialog", "从照片检查屏幕"));
  dialog->SetExpected(expected);
  // expected is captured by value, as the caller's image may be gone when the user accepts. The
  // dots are compared at that moment, with the corners as last placed; a matching screen calls
  // mark with an empty list.
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, expected, mark = std::move(mark)] {
    if (dialog->reading()) mark(DifferingDots(dialog->reading()->memory, expected));
  });
  dialog->open();
}

}  // namespace

void OpenCheckPhotoDialogFor(Document& doc, const QString& path, const MemoryImage& expected,
                             QWidget* parent, std::function<void(const std::vector<int>&)> mark) {
  QString failure;
  std::optional<ScreenPhoto> photo = ScreenPhoto::Load(path, &failure);
  if (!photo) {
    doc.platform.MessageBox(failure, MessageIcon::kWarning);
    return;
  }
  OpenCheckDialog(std::move(*photo), expected, parent, std::move(mark));
}

void OpenCheckPhotoDialogFor(const QImage& image, const MemoryImage& expected, QWidget* parent,
                             std::function<void(const std::vector<int>&)> mark) {
  // The image is already decoded, so this overload has no load failure to report and needs no
  // document.
  OpenCheckDialog(ScreenPhoto::FromImage(image), expected, parent, std::move(mark));
}
