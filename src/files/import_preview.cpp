// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel's model and its canvas tool.
#include "files/import_preview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/tool_drawing.h"
#include "editing/typing.h"
#include "files/picture_import.h"
#include "files/picture_placement.h"
#include "files/typeable_dither.h"
#include "picture/import_start.h"
#include "platform/native_path.h"

namespace {

// Keeps a picture on the overlay while its import is being adjusted. Its state sits in
// doc.import_preview: a new picture, setting or position passes through Recompute, which makes the
// dots, and then ShowDots, which finds their places, counts the untypeable bytes and repaints.
// BeginImportPreview must run first, since the functions that change the preview return early
// while `active` is false. The canvas tool turns drags, clicks and keys into the same calls the
// panel can use. Committing passes the dots to PlacePictureResult, while cancelling restores the
// document fields saved at the start.
bool FitsTheArea(FitMode fit) {
  return fit == FitMode::kArea || fit == FitMode::kFill || fit == FitMode::kStretch;
}

// Where the dots land and what that does to the typed bytes, shown.
void ShowDots(Document& doc) {
  ImportPreview& p = doc.import_preview;
  PlacedDotPositions(doc.settings, doc.settings.Mode, p.dots, p.at.x(), p.at.y(), p.positions);
  // The count is taken on a copy of the memory as it would be after placing; doc.ScreenMemory
  // itself stays unchanged.
  const MemoryImage after = MemoryWithPositions(doc.ScreenMemory, doc.settings.Mode, p.positions);
  const TypeabilityCount count = CountTypeability(after, doc.settings);
  p.untypeable = count.untypeable;
  p.entries = count.entries;
  RepaintImportPreview(doc);
  doc.NotifyControls();
}

// Needs `picture`, `settings` and `at` to be set already. The stages object is made once and
// passed in again on later calls, so whoever changes the picture must reset its dither part, as
// SetImportPicture does.
void Recompute(Document& doc) {
  ImportPreview& p = doc.import_preview;
  if (!p.stages) p.stages = std::make_shared<PlacementStages>();
  PlacementStages& stages = *p.stages;
  p.shown_mode = doc.settings.Mode;
  p.refining = p.settings.dither == DitherMethod::kBest;
  if (p.refining) {
    // The search's start, at once; the panel brings the search's result.
    ImportSettings quick = p.settings;
    // Only the copy changes method. p.settings keeps kBest, so a commit during the search still
    // computes the slow method's dots.
    quick.dither = DitherMethod::kFloydSteinberg;
    DotsForPlacement(stages, p.picture, quick, doc.ScreenMemory, doc.settings, doc.settings.Mode,
                     p.at.x(), p.at.y(), p.dots);
    // Every restart of the search raises the number, so while one preview stays open a late result
    // no longer matches: dots computed for generation 4 are dropped once a move has made it 5.
    ++p.generation;
  } else {
    DotsForPlacement(stages, p.picture, p.settings, doc.ScreenMemory, doc.settings,
                     doc.settings.Mode, p.at.x(), p.at.y(), p.dots);
  }
  // With the automatic threshold on, this holds the value worked out from the picture's tone,
  // otherwise the one in the settings.
  p.threshold = p.settings.auto_threshold
                    ? EffectiveThreshold(stages.dither.Tone(p.picture, p.settings), p.settings)
                    : p.settings.threshold;
  ShowDots(doc);
}

// The corner of the writable area, where a picture at its own size starts.
QPoint AreaCorner(const Document& doc) {
  return FitTarget(FitMode::kNone, doc.settings.Mode).topLeft();
}

// The fill character's dots in every byte of the block that stays empty with the picture
// placed, where the mode shows that byte.
void PaintFill(Document& doc, QRgb ink) {
  const ImportPreview& p = doc.import_preview;
  const DrawingMode mode = doc.settings.Mode;
  const MemoryImage after = MemoryWithPositions(doc.ScreenMemory, mode, p.positions);
  // The end is exclusive: the control characters take two bytes from kCtrlByte, or three with the
  // third one in use, and none of them gets the fill character.
  const int ctrl_end = kCtrlByte + (doc.settings.UseThirdCtrlChar ? 3 : 2);
  for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) {
    if (after[static_cast<size_t>(b)] != 0 || (b >= kCtrlByte && b < ctrl_end)) continue;
    for (int k = 0; k < 8; ++k) {
      // Bit k is counted from the left, the highest bit first: a fill character of 0x41 (01000001)
      // paints k = 1 and k = 7.
      if (!((doc.settings.FillChar << k) & 0x80)) continue;
      const int bit = 8 * b + k;
      // Bits run row by row, kDotsX to a row, and dots count from 1: bit 0 is dot (1, 1) and bit
      // kDotsX is dot (1, 2).
      int X = bit % kDotsX + 1, Y = bit / kDotsX + 1;
      if (mode == kFrameMode) BlockDotToFrame(X, Y);
      doc.overlay.PaintDot(X, Y, ink);
    }
  }
}

// Resets the whole state, so a caller must first copy whatever it still needs, as the commit does
// with the dots and the cancel with `before`.
void Close(Document& doc) {
  doc.import_preview = ImportPreview();
  // Back to what the other tools show there.
  RepaintOverlay(doc);
}

// Has no fields of its own: the drag state lives in the document's preview, so one shared instance
// can serve every document.
class PreviewTool : public CanvasTool {
 public:
  // Only notes the start; whether this is a click or a drag is decided in Release by `moved`.
  void Press(Document& doc, const ToolPoint& p) override {
    ImportPreview& s = doc.import_preview;
    s.pressed = true;
    s.moved = false;
    s.grab = QPoint(p.X, p.Y);
    s.grab_at = s.at;
  }
  void Move(Document& doc, const ToolPoint& p) override {
    ImportPreview& s = doc.import_preview;
    if (!s.pressed || p.button == 0) return;
    const QPoint delta = QPoint(p.X, p.Y) - s.grab;
    // A zero offset does not start a drag, but once one has started it counts, so dragging back to
    // the first dot returns the picture to where it was.
    if (delta.isNull() && !s.moved) return;
    s.moved = true;
    // The whole offset since the press is added to the starting position, not step by step, so a
    // stop at the screen's edge adds no drift. Grabbed at (10, 5) with the picture at (3, 2), a
    // pointer at (14, 4) gives (7, 1).
    MoveImportPreviewTo(doc, s.grab_at.x() + delta.x(), s.grab_at.y() + delta.y());
  }
  void Release(Document& doc, const ToolPoint& p) override {
    ImportPreview& s = doc.import_preview;
    // Must be read before the two flags are cleared below.
    const bool was_drag = s.pressed && s.moved;
    s.pressed = false;
    s.moved = false;
    if (was_drag) return;
    // A click places as the plain placement does: on the canvas, not within half a second
    // of choosing the file.
    if (!OnScreen(p.X, p.Y)) return;
    // The unsigned difference stays right when the tick counter wraps: picked at 0xFFFFFFF0 and
    // clicked at 0x10 gives 32, so the click is still ignored.
    if (static_cast<uint32_t>(doc.platform.TickCount() - doc.PickTime) < 500) return;
    s.at = QPoint(p.X, p.Y);
    // The commit places p.dots as they stand unless a search is running, so they must first be
    // made again for the clicked position.
    Recompute(doc);
    CommitImportPreview(doc);
  }
  // Enter places the picture and Escape drops it, the key then going on to the canvas; the
  // arrows move the picture; the other keys do nothing while it is shown.
  bool KeyDown(Document& doc, int key) override {
    if (key == kKeyReturn) {
      CommitImportPreview(doc);
      return false;
    }
    if (key == kKeyEscape) {
      CancelImportPreview(doc);
      return false;
    }
    const int dx = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
    const int dy = key == kKeyUp ? -1 : key == kKeyDown ? 1 : 0;
    if (dx != 0 || dy != 0) MoveImportPreview(doc, dx, dy);
    return true;
  }
  void Cancel(Document& doc) override {
    ImportPreview& s = doc.import_preview;
    // Undoes an unfinished drag only; the preview itself stays open.
    if (s.pressed && s.moved) MoveImportPreviewTo(doc, s.grab_at.x(), s.grab_at.y());
    s.pressed = false;
    s.moved = false;
  }
};

}  // namespace

void BeginImportPreview(Document& doc, const QString& path, const DecodedPicture& picture,
                        uint32_t pick_time) {
  ImportPreview::Before before;
  if (doc.import_preview.active) {
    before = doc.import_preview.before;  // a second picture replaces the first one's preview
  } else {
    before.pending = doc.PendingPicture;
    before.width = doc.PicWidth;
    before.height = doc.PicHeight;
    before.pick_time = doc.PickTime;
    before.placing = doc.PlacingPicture;
    before.text2 = doc.Text2.text;
    before.text2_made_from = doc.Text2.made_from;
  }
  // The old values must be in `before` by now, because this call and the Text2 changes below
  // replace what CancelImportPreview has to restore.
  SetPendingPicture(doc, picture.top_left, picture.width, picture.height, pick_time);
  doc.Text2.text = QCoreApplication::translate("ImportPreview", "请点击屏幕设置图片的左上角...");
  doc.Text2.made_from.reset();

  ImportPreview p;
  p.active = true;
  doc.import_preview_tool = &ImportPreviewTool();
  p.path = path;
  p.width = picture.width;
  p.height = picture.height;
  p.before = before;
  // The plain import's gray picture, transparency kept for the tone stage.
  p.picture = GrayFromImage(picture.top_left.copy(0, 0, std::min(picture.width, kDotsX),
                                                  std::min(picture.height, kDotsY)));
  // The full size is kept here although the gray picture is cut to at most kDotsX by kDotsY.
  p.picture.result_width = picture.width;
  p.picture.result_height = picture.height;
  p.at = AreaCorner(doc);
  p.decoded_mode = doc.settings.Mode;
  // Recompute works on the document's copy, so the new state has to be stored first.
  doc.import_preview = p;
  Recompute(doc);
  doc.ShowStatus(
      QCoreApplication::translate("ImportPreview", "图片已载入：%1（%2 × %3），请点击屏幕放置")
          .arg(ShownPath(QFileInfo(path).fileName()))
          .arg(picture.width)
          .arg(picture.height));
}

ImportSettings OpeningSettings(const Document& doc, int width, int height) {
  ImportSettings s;
  const QRect area = WritableBounds(doc.settings.Mode);
  // A picture exactly as large as the area keeps the plain settings; one pixel more in either
  // direction makes it fitted. An empty area also leaves them plain.
  if (!area.isEmpty() && (width > area.width() || height > area.height())) s.fit = FitMode::kArea;
  return s;
}

ImportSettings ProposedOpening(const GrayPicture& reduced, const ImportSettings& opening,
                               FileReductions& reductions) {
  return ContentStart(reduced, opening,
                      [&reductions](const ImportSettings& s) { return reductions(s); });
}

// The plain preview opens first and is then replaced by the fitted one. A failure of the first
// decoding leaves an already open preview alone; a later failure cancels the new one.
std::optional<QString> OpenImportPreview(Document& doc, const QString& path) {
  const uint32_t pick_time = doc.platform.TickCount();
  DecodedPicture picture;
  const DecodeOutcome outcome = DecodeTopLeft(path, picture);
  if (outcome.status != DecodeStatus::kOk) return DecodeFailureMessage(outcome);
  BeginImportPreview(doc, path, picture, pick_time);
  const ImportSettings opening = OpeningSettings(doc, picture.width, picture.height);
  // The opening settings equal the preview's own, so the picture already shown is the right one.
  if (opening == doc.import_preview.settings) return std::nullopt;
  // A large picture: reduced fitted, then once more if the proposal changes the reduction.
  GrayPicture reduced;
  DecodeOutcome fitted = DecodeReduced(path, opening, doc.settings.Mode, reduced);
  FileReductions reductions(path, doc.settings.Mode);
  const ImportSettings proposed =
      fitted.status == DecodeStatus::kOk ? ProposedOpening(reduced, opening, reductions) : opening;
  if (fitted.status == DecodeStatus::kOk && !proposed.SameGeometry(opening)) {
    // A reduction made while weighing the candidates is used again where it was kept, which saves
    // decoding the file once more.
    if (const GrayPicture* kept = reductions.Kept(proposed)) {
      reduced = *kept;
    } else {
      fitted = DecodeReduced(path, proposed, doc.settings.Mode, reduced);
    }
  }
  if (fitted.status != DecodeStatus::kOk) {
    CancelImportPreview(doc);
    return DecodeFailureMessage(fitted);
  }
  SetImportPicture(doc, proposed, reduced);
  return std::nullopt;
}

bool ImportNeedsDecode(const Document& doc, const ImportSettings& settings) {
  const ImportPreview& p = doc.import_preview;
  // The fits to the area depend on the mode's writable area, so a change of mode alone makes their
  // decoded picture out of date.
  return !p.decoded_for.SameGeometry(settings) ||
         (FitsTheArea(settings.fit) && p.decoded_mode != doc.settings.Mode);
}

void SetImportSettings(Document& doc, const ImportSettings& settings) {
  if (!doc.import_preview.active) return;
  doc.import_preview.settings = settings;
  Recompute(doc);
}

void SetImportPicture(Document& doc, const ImportSettings& settings, const GrayPicture& picture) {
  ImportPreview& p = doc.import_preview;
  if (!p.active) return;
  // Has to be worked out before decoded_for and decoded_mode are overwritten below.
  const bool size_changed =
      !p.decoded_for.SameGeometry(settings) || p.decoded_mode != doc.settings.Mode;
  p.settings = settings;
  p.decoded_for = settings;
  p.decoded_mode = doc.settings.Mode;
  p.picture = picture;
  if (p.stages) p.stages->dither.Reset();
  // With the size unchanged, the position the user chose by dragging or with the arrows is kept.
  if (size_changed) {
    p.at = settings.fit == FitMode::kNone
               ? AreaCorner(doc)
               : CentredPosition(picture, settings.fit, doc.settings.Mode);
  }
  Recompute(doc);
}

// When decoding fails nothing is taken over: the preview keeps its old settings and picture.
std::optional<QString> ChangeImportSettings(Document& doc, const ImportSettings& settings) {
  if (!ImportNeedsDecode(doc, settings)) {
    SetImportSettings(doc, settings);
    return std::nullopt;
  }
  GrayPicture picture;
  const DecodeOutcome outcome =
      DecodeReduced(doc.import_preview.path, settings, doc.settings.Mode, picture);
  if (outcome.status != DecodeStatus::kOk) return DecodeFailureMessage(outcome);
  SetImportPicture(doc, settings, picture);
  return std::nullopt;
}

void MoveImportPreviewTo(Document& doc, int X, int Y) {
  ImportPreview& p = doc.import_preview;
  if (!p.active) return;
  const int w = std::max(p.picture.width, 1);
  const int h = std::max(p.picture.height, 1);
  // The picture covers X to X + w - 1, so the lowest X, 2 - w, leaves its last column on dot 1:
  // with w = 10 that is -8, and -8 + 9 = 1. Rows work the same way.
  const QPoint at(std::clamp(X, 2 - w, kDotsX), std::clamp(Y, 2 - h, kDotsY));
  // Stopping here also keeps a running search alive, which Recompute would start over.
  if (at == p.at) return;
  p.at = at;
  Recompute(doc);
}

void MoveImportPreview(Document& doc, int dx, int dy) {
  MoveImportPreviewTo(doc, doc.import_preview.at.x() + dx, doc.import_preview.at.y() + dy);
}

void CentreImportPreview(Document& doc) {
  const ImportPreview& p = doc.import_preview;
  if (!p.active) return;
  const QPoint c = CentredPosition(p.picture, p.settings.fit, doc.settings.Mode);
  MoveImportPreviewTo(doc, c.x(), c.y());
}

void ReduceUntypeable(Document& doc) {
  ImportPreview& p = doc.import_preview;
  if (!p.active) return;
  const UntypeableSearch found = FewestUntypeable(doc.ScreenMemory, doc.settings, doc.settings.Mode,
                                                  p.picture, p.settings, p.at.x(), p.at.y());
  // The automatic threshold has to go off, or Recompute would work out its own value instead of
  // using the one found.
  p.settings.auto_threshold = false;
  p.settings.threshold = found.threshold;
  p.at = QPoint(found.X, found.Y);
  Recompute(doc);
}

void SetImportRefinedDots(Document& doc, int generation, const DotMask& dots) {
  ImportPreview& p = doc.import_preview;
  if (!p.active || !p.refining || p.generation != generation) return;
  p.refining = false;
  p.dots = dots;
  // Goes to ShowDots directly, since Recompute would put the quick dots back and start refining
  // again.
  ShowDots(doc);
}

void KeepQuickImportDots(Document& doc) {
  ImportPreview& p = doc.import_preview;
  if (!p.active || !p.refining) return;
  // With this cleared, a commit places the dots shown and a late search result is dropped. The
  // method in the settings stays kBest, so the next Recompute starts refining again.
  p.refining = false;
  doc.NotifyControls();
}

void CommitImportPreview(Document& doc) {
  ImportPreview& p = doc.import_preview;
  if (!p.active) return;
  EditScope edit(doc);
  // While refining, p.dots holds only the quick start, so the chosen method is run here and the
  // call lasts as long as that takes.
  if (p.refining) {
    p.dots = DotsForPlacement(p.picture, p.settings, doc.ScreenMemory, doc.settings,
                              doc.settings.Mode, p.at.x(), p.at.y());
    p.refining = false;
  }
  RememberImportSettings(p.settings);
  const DotMask dots = p.dots;
  const QPoint at = p.at;
  Close(doc);
  PlacePictureResult(doc, dots, at.x(), at.y());
}

void CancelImportPreview(Document& doc) {
  ImportPreview& p = doc.import_preview;
  if (!p.active) return;
  // A copy is needed because `p` refers to the state that Close resets.
  const ImportPreview::Before before = p.before;
  Close(doc);
  doc.PendingPicture = before.pending;
  doc.PicWidth = before.width;
  doc.PicHeight = before.height;
  doc.PickTime = before.pick_time;
  doc.PlacingPicture = before.placing;
  doc.Text2.text = before.text2;
  doc.Text2.made_from = before.text2_made_from;
  doc.NotifyControls();
  // The loaded message asked for a click that no longer places anything.
  doc.ShowStatus(QCoreApplication::translate("ImportPreview", "已取消导入图片"));
}

void RepaintImportPreview(Document& doc) {
  const ImportPreview& p = doc.import_preview;
  // Clearing comes before the check, so with no preview open the overlay ends up empty.
  doc.overlay.Clear();
  if (p.active) {
    const RgbColor c = doc.settings.DotColor;
    const QRgb ink = qRgb(GetRed(c), GetGreen(c), GetBlue(c));
    for (const QPoint& d : p.positions) doc.overlay.PaintDot(d.x(), d.y(), ink);
    if (p.as_calculator && IsBlockMode(doc.settings.Mode)) PaintFill(doc, ink);
  }
  doc.RefreshOverlay();
}

// The dots do not depend on this choice, so a repaint is enough and a running search goes on.
void ShowImportAsCalculator(Document& doc, bool on) {
  ImportPreview& p = doc.import_preview;
  if (!p.active || p.as_calculator == on) return;
  p.as_calculator = on;
  RepaintImportPreview(doc);
  doc.NotifyControls();
}

CanvasTool& ImportPreviewTool() {
  // Made on the first call and kept until the program ends, so the pointer BeginImportPreview
  // stores in the document stays valid.
  static PreviewTool tool;
  return tool;
}
