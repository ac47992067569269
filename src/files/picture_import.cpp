// SPDX-License-Identifier: GPL-3.0-or-later
// Import of a picture and its placement on the canvas.
#include "files/picture_import.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/canvas_tool.h"
#include "editing/selection.h"
#include "files/dialog_folder.h"
#include "files/picture_placement.h"
#include "files/typeable_dither.h"
#include "picture/import_start.h"
#include "picture/picture_decoder.h"
#include "picture/picture_dots.h"
#include "platform/native_path.h"

namespace {

// A colour channel of a pixel with alpha `a` laid over white, rounded to nearest.
int OverWhite(int c, int a) { return (c * a + 255 * (255 - a) + 127) / 255; }

// While a picture is pending, the release places it; moves do nothing.
class PlacementTool : public CanvasTool {
 public:
  void Release(Document& doc, const ToolPoint& p) override { PlacePicture(doc, p.x, p.y); }
};

}  // namespace

// The weights add up to 32768, so white gives exactly 255; pure red gives 9798 * 255 / 32768 =
// 76.2, hence 76. The key comparison covers all 32 bits of the colour, including the top byte that
// the gray level ignores.
int GetGray(uint32_t colour, uint32_t keyColour) {
  if (colour == keyColour) return 0;
  const double r = colour & 0xFF;
  const double g = (colour >> 8) & 0xFF;
  const double b = (colour >> 16) & 0xFF;
  return static_cast<int>(std::nearbyint((9798.0 * r + 19235.0 * g + 3735.0 * b) / 32768.0));
}

void SetPendingPicture(Document& doc, const QImage& picture, int width, int height,
                       uint32_t pick_time) {
  // Limited by the stated size, the pixels really present and the screen, so the loops below stay
  // inside both images.
  const int w = std::min({width, picture.width(), kDotsX});
  const int h = std::min({height, picture.height(), kDotsY});
  // This format has 32-bit pixels that can be read as QRgb, with colours not premultiplied by
  // alpha, as OverWhite expects.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  // A QImage without width or height would be null, so at least one pixel is made; the white fill
  // gives it a defined colour when nothing is copied.
  QImage kept(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  kept.fill(Qt::white);
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(kept.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // A black channel with alpha 128 becomes (0 + 255 * 127 + 127) / 255 = 127; with alpha 0 any
      // channel becomes 255.
      out[x] = qRgb(OverWhite(qRed(in[x]), qAlpha(in[x])), OverWhite(qGreen(in[x]), qAlpha(in[x])),
                    OverWhite(qBlue(in[x]), qAlpha(in[x])));
    }
  }
  doc.PendingPicture = kept;
  // The whole picture's size, which may exceed that of the kept image; PlacePendingPictureAt
  // limits it again.
  doc.PicWidth = width;
  doc.PicHeight = height;
  doc.PickTime = pick_time;
  doc.PlacingPicture = true;
  // The document gets only a pointer, so the tool has to outlive this call. It holds no state, so
  // one instance can be shared.
  static PlacementTool placement;
  doc.placement_tool = &placement;
}

std::optional<QString> AskPictureFile(Document& doc) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("PictureImport", "打开图片文件");
  request.filters = {QCoreApplication::translate(
      "PictureImport", "所有图片文件 (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)")};
  const std::optional<QString> path = AskOpenFileName(doc.platform, request, UserFolder::kPictures);
  if (!path || path->isEmpty()) return std::nullopt;
  return path;
}

void ImportPicture(Document& doc) {
  if (const std::optional<QString> path = AskPictureFile(doc)) ImportPictureFile(doc, *path);
}

// Common ending of the placement click and of ImportPictureWith. Nothing pending is needed:
// clearing the pending state has no effect then.
void PlacePictureResult(Document& doc, const DotMask& dots, int X, int Y) {
  DropSelection(doc);
  PlaceDots(doc, dots, X, Y);
  doc.PendingPicture = QImage();
  doc.PlacingPicture = false;
  doc.Refresh();
  doc.Text2.text = QCoreApplication::translate("PictureImport", "图片已插入。");
  doc.Text2.made_from.reset();
  doc.NotifyControls();
  doc.ShowStatus(
      QCoreApplication::translate("PictureImport", "图片已放置在 (%1, %2)").arg(X).arg(Y));
}

QString DecodeFailureMessage(const DecodeOutcome& outcome) {
  // Only kTooLarge uses the sizes in the outcome; every other status gets the general text.
  return outcome.status == DecodeStatus::kTooLarge ? TooLargeMessage(outcome.width, outcome.height)
                                                   : PictureLoadFailedText();
}

bool LoadPendingPicture(Document& doc, const QString& path, QString* failure, DecodeStatus* status,
                        const DecodeLimits& limits) {
  // Taken once the dialog has closed, so the release that ends a double-click in it does
  // not place the picture.
  const uint32_t pick_time = doc.platform.TickCount();
  DecodedPicture picture;
  const DecodeOutcome outcome = DecodeTopLeft(path, picture, limits);
  // Written on success too, whereas `failure` is set only when decoding fails.
  if (status) *status = outcome.status;
  if (outcome.status != DecodeStatus::kOk) {
    if (failure) *failure = DecodeFailureMessage(outcome);
    return false;
  }
  ShowPendingPicture(doc, path, picture, pick_time);
  return true;
}

// Does no decoding, and takes `pick_time` from the caller because the file may have been chosen
// well before the decode finished. `path` serves only for the name in the status line.
void ShowPendingPicture(Document& doc, const QString& path, const DecodedPicture& picture,
                        uint32_t pick_time) {
  EditScope edit(doc);
  SetPendingPicture(doc, picture.top_left, picture.width, picture.height, pick_time);
  doc.Text2.text = QCoreApplication::translate("PictureImport", "请点击屏幕设置图片的左上角...");
  doc.Text2.made_from.reset();
  doc.NotifyControls();
  doc.ShowStatus(
      QCoreApplication::translate("PictureImport", "图片已载入：%1（%2 × %3），请点击屏幕放置")
          .arg(ShownPath(QFileInfo(path).fileName()))
          .arg(picture.width)
          .arg(picture.height));
}

bool ImportPictureFile(Document& doc, const QString& path) {
  QString failure;
  if (LoadPendingPicture(doc, path, &failure)) return true;
  doc.platform.MessageBox(failure, MessageIcon::kWarning);
  return false;
}

void PlacePicture(Document& doc, double x, double y) {
  const int c = PointerToDot(x);
  const int d = PointerToDot(y);
  // Only a release over the canvas places; elsewhere the picture stays pending.
  if (!OnScreen(c, d)) return;
  // Unsigned subtraction stays right when the tick counter wraps: picked at 4294967196 and
  // released at 200 gives 300, which is ignored. From 500 on the release places the picture.
  if (static_cast<uint32_t>(doc.platform.TickCount() - doc.PickTime) < 500) return;
  PlacePendingPictureAt(doc, c, d);
}

// Checks neither position nor elapsed time; PlacePicture does both before calling. Default
// ImportSettings are used, unlike in ImportPictureWith.
void PlacePendingPictureAt(Document& doc, int c, int d) {
  // The kept pixels, no more than the picture's own.
  const QImage kept = doc.PendingPicture.copy(0, 0, std::min(doc.PicWidth, kDotsX),
                                              std::min(doc.PicHeight, kDotsY));
  PlacePictureResult(doc, ComputeDots(GrayFromImage(kept), ImportSettings()), c, d);
}

// Writes back into `choice`: on return `at` is set, which lets ImportPictureWith dereference it
// without a test.
DotMask PlanImport(const Document& doc, const GrayPicture& picture, ImportChoice& choice) {
  const DrawingMode mode = doc.settings.Mode;
  // Has to be settled before the search, which takes this position as an argument. A position
  // given by the caller is kept.
  if (!choice.at) choice.at = CentredPosition(picture, choice.settings.fit, mode);
  if (choice.fewest_untypeable) {
    const UntypeableSearch found =
        FewestUntypeable(doc.ScreenMemory, doc.settings, mode, picture, choice.settings,
                         choice.at->x(), choice.at->y());
    // Automatic choice is switched off so that the threshold found by the search is the one in
    // force for the dots below.
    choice.settings.auto_threshold = false;
    choice.settings.threshold = found.threshold;
    choice.at = QPoint(found.X, found.Y);
  }
  return DotsForPlacement(picture, choice.settings, doc.ScreenMemory, doc.settings, mode,
                          choice.at->x(), choice.at->y());
}

std::optional<QString> ImportPictureWith(Document& doc, const QString& path, ImportChoice choice,
                                         DecodeStatus* status) {
  GrayPicture picture;
  DecodeOutcome outcome =
      DecodeReduced(path, choice.settings, doc.settings.Mode, picture, choice.limits);
  if (status) *status = outcome.status;
  // Up to PlacePictureResult only locals and the by-value `choice` change, so each early return
  // leaves the document as it was.
  if (outcome.status != DecodeStatus::kOk) return DecodeFailureMessage(outcome);
  // Runs before PlanImport, since the centring, the search and the final dots all use the settings
  // proposed here.
  if (choice.content_start) {
    FileReductions reductions(path, doc.settings.Mode, choice.limits);
    const ImportSettings proposed = ContentStart(
        picture, choice.settings, [&](const ImportSettings& s) { return reductions(s); });
    // `picture` must match the proposed settings. With the same geometry it already does and both
    // branches are skipped; otherwise a reduction held by `reductions` is copied while that object
    // is alive, or the file is decoded again.
    if (const GrayPicture* kept = reductions.Kept(proposed);
        kept && !proposed.SameGeometry(choice.settings)) {
      picture = *kept;
    } else if (!proposed.SameGeometry(choice.settings)) {
      // Keep-lines and linear light change the reduction itself.
      outcome = DecodeReduced(path, proposed, doc.settings.Mode, picture, choice.limits);
      if (status) *status = outcome.status;
      if (outcome.status != DecodeStatus::kOk) return DecodeFailureMessage(outcome);
    }
    // Adopted only once `picture` fits these settings; a failed second decode has returned by now.
    choice.settings = proposed;
  }
  const DotMask dots = PlanImport(doc, picture, choice);
  PlacePictureResult(doc, dots, choice.at->x(), choice.at->y());
  return std::nullopt;
}

std::optional<QString> PastedPictureProblem(const QImage& image) {
  // Imported as the decoder would read it, four bytes a pixel.
  const qint64 bytes = qint64{image.width()} * image.height() * 4;
  if (bytes > DecodeLimits().memory_bytes) return TooLargeMessage(image.width(), image.height());
  return std::nullopt;
}
