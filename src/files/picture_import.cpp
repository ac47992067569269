// Import of a picture and its placement on the canvas.
#include "files/picture_import.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "files/dialog_folder.h"
#include "files/picture_decoder.h"
#include "screen/dots.h"
#include "screen/selection.h"
#include "screen/writable_area.h"

namespace {

// A colour channel of a pixel with alpha `a` laid over white, rounded to nearest.
int OverWhite(int c, int a) { return (c * a + 255 * (255 - a) + 127) / 255; }

}  // namespace

int GetGray(uint32_t colour, uint32_t keyColour) {
  if (colour == keyColour) return 0;
  const double r = colour & 0xFF;
  const double g = (colour >> 8) & 0xFF;
  const double b = (colour >> 16) & 0xFF;
  return static_cast<int>(std::nearbyint((9798.0 * r + 19235.0 * g + 3735.0 * b) / 32768.0));
}

void SetPendingPicture(Document& doc, const QImage& picture, int width, int height,
                       uint32_t pick_time) {
  const int w = std::min({width, picture.width(), kDotsX});
  const int h = std::min({height, picture.height(), kDotsY});
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  QImage kept(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  kept.fill(Qt::white);
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(kept.scanLine(y));
    for (int x = 0; x < w; ++x) {
      out[x] = qRgb(OverWhite(qRed(in[x]), qAlpha(in[x])), OverWhite(qGreen(in[x]), qAlpha(in[x])),
                    OverWhite(qBlue(in[x]), qAlpha(in[x])));
    }
  }
  doc.PendingPicture = kept;
  doc.PicWidth = width;
  doc.PicHeight = height;
  doc.PickTime = pick_time;
  doc.PlacingPicture = true;
}

void ImportPicture(Document& doc) {
  FileDialogRequest request;
  request.title = QStringLiteral("打开图片文件");
  request.filters = {
      QStringLiteral("所有图片文件 (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)")};
  const std::optional<QString> path = AskOpenFileName(doc.platform, request, UserFolder::kPictures);
  if (!path || path->isEmpty()) return;
  ImportPictureFile(doc, *path);
}

bool LoadPendingPicture(Document& doc, const QString& path) {
  // Taken once the dialog has closed, so the release that ends a double-click in it does
  // not place the picture.
  const uint32_t pick_time = doc.platform.TickCount();
  const std::optional<DecodedPicture> picture = DecodePicture(path);
  if (!picture) return false;
  SetPendingPicture(doc, picture->top_left, picture->width, picture->height, pick_time);
  doc.Text2.text = QStringLiteral("请点击屏幕设置图片的左上角...");
  doc.NotifyControls();
  doc.ShowStatus(QStringLiteral("图片已载入：%1（%2 × %3），请点击屏幕放置")
                     .arg(QFileInfo(path).fileName())
                     .arg(picture->width)
                     .arg(picture->height));
  return true;
}

bool ImportPictureFile(Document& doc, const QString& path) {
  if (LoadPendingPicture(doc, path)) return true;
  doc.platform.MessageBox(kPictureLoadFailed, MessageIcon::kWarning);
  return false;
}

void PlacePicture(Document& doc, double x, double y) {
  const int c = PointerToDot(x);
  const int d = PointerToDot(y);
  // Only a release over the canvas places; elsewhere the picture stays pending.
  if (!OnScreen(c, d)) return;
  if (static_cast<uint32_t>(doc.platform.TickCount() - doc.PickTime) < 500) return;
  PlacePendingPictureAt(doc, c, d);
}

void PlacePendingPictureAt(Document& doc, int c, int d) {
  DropSelection(doc);
  // A picture pending when the lettering mode was chosen is placed as in mode 0.
  const DrawingMode mode = doc.settings.Mode == kLetteringMode ? kFreeMode : doc.settings.Mode;
  const int last_row = mode == kSingleLoopMode ? 19 : 31;
  const int cmax = std::min(doc.PicWidth - 1, kDotsX - c);
  const int rmax = std::min(doc.PicHeight - 1, last_row - d);
  for (int i = 0; i <= rmax; ++i) {
    for (int j = 0; j <= cmax; ++j) {
      if (j >= doc.PendingPicture.width() || i >= doc.PendingPicture.height()) continue;
      const QRgb p = doc.PendingPicture.pixel(j, i);
      const uint32_t colour = static_cast<uint32_t>(qRed(p)) |
                              (static_cast<uint32_t>(qGreen(p)) << 8) |
                              (static_cast<uint32_t>(qBlue(p)) << 16);
      if (GetGray(colour, 0xFFFFFFFFu) >= 128) continue;
      const int X = c + j;
      const int Y = d + i;
      if (!DotWritableInMode(mode, X, Y)) continue;
      mode == kFrameMode ? DrawDotR(doc, X, Y) : DrawDot(doc, X, Y);
    }
  }
  doc.PendingPicture = QImage();
  doc.PlacingPicture = false;
  doc.Refresh();
  doc.Text2.text = QStringLiteral("图片已插入。");
  doc.NotifyControls();
  doc.ShowStatus(QStringLiteral("图片已放置在 (%1, %2)").arg(c).arg(d));
}
