// SPDX-License-Identifier: GPL-3.0-or-later
// Page layout of the checklist, in millimetres on A4, drawn with QPainter on QPdfWriter.
#include "guide/checklist_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "files/dialog_folder.h"
#include "files/file_writing.h"
#include "guide/checkpoint.h"
#include "guide/key_cap_painter.h"
#include "guide/untypeable_entries.h"
#include "platform/native_path.h"
#include "screen/pixel_canvas.h"

namespace {

// Builds the checklist as a PDF in memory, then stores it under a path, either given by the caller
// or asked for in a save dialog. Drawing code counts in millimetres from the top left corner of
// the paper and turns them into device pixels at the last moment. A cursor y runs down each page:
// every part draws at y, and y then moves by the height that part took. Page one holds the
// finished screen and the instructions; the later pages hold entry rows broken up by check steps.
// The page count comes from one function, so the footers and the page loop agree.
constexpr int kDpi = 300;
constexpr double kPageWidth = 210;
constexpr double kPageHeight = 297;
constexpr double kMargin = 12;
constexpr double kRowHeight = 9.5;
constexpr double kCapHeight = 6.5;
// The 32 x 25 frame at 3 mm a dot; other checkpoints take the width of the page.
constexpr double kFrameDotMm = 3;

// Chinese text needs a CJK face; the first one installed is used, Qt falls back for the rest.
// Another language names its own face first, so that Latin text and its quotation marks are
// not set in the CJK face's full-width forms.
QFont ChecklistFont() {
  // When no translation names a face, translate() gives back the source text, which equals the
  // first family, so nothing is put in front twice.
  QFont font;
  QStringList families{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                       QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans")};
  const QString own = QCoreApplication::translate("ChecklistPdf", "WenQuanYi Micro Hei",
                                                  "the first font face of the checklist");
  if (own != families.first()) families.prepend(own);
  font.setFamilies(families);
  return font;
}

// Draws all pages through one painter. It keeps references to the writer, painter, list and info,
// so these must outlive it. The small helpers set the pen, font or brush they need themselves, so
// callers may draw in any order without restoring painter state.
class PageWriter {
 public:
  PageWriter(QPdfWriter& writer, QPainter& painter, const GuideList& list,
             const ChecklistInfo& info)
      : writer_(writer), p_(painter), list_(list), info_(info), base_(ChecklistFont()) {}

  // The writer starts with its first page open, so newPage() comes only before the second and
  // later pages. An empty list gives one page, and the loop does not run.
  void Write() {
    const int pages = ChecklistPageCount(list_.Count());
    FirstPage(pages);
    for (int page = 2; page <= pages; ++page) {
      writer_.newPage();
      EntryPage(page, pages);
    }
  }

 private:
  // Millimetres to pixels at kDpi: 25.4 mm gives 300, and a 6.5 mm key cap about 76.8. It holds
  // only while the writer's resolution is kDpi as well.
  double Px(double mm) const { return mm * kDpi / 25.4; }
  QRectF Rect(double x, double y, double w, double h) const {
    return QRectF(Px(x), Px(y), Px(w), Px(h));
  }
  QFont Font(double mm, bool bold = false) const {
    QFont f = base_;
    // Sized in pixels so that text scales with the rest of the layout: 4 mm becomes 47 pixels. Qt
    // refuses a pixel size of zero or less, hence the lower limit of 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(Px(mm)))));
    f.setBold(bold);
    return f;
  }
  void Text(double x, double y, double w, double h, const QString& s, double size,
            int flags = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false,
            QColor colour = Qt::black) {
    p_.setFont(Font(size, bold));
    p_.setPen(colour);
    p_.drawText(Rect(x, y, w, h), flags, s);
  }
  // Wrapped text; returns the height used in mm.
  double Paragraph(double x, double y, double w, const QString& s, double size) {
    // The font must be set before measuring, because boundingRect() uses the painter's current
    // font. The 200 mm is just room to measure in; the height returned is that of the wrapped
    // text, without any gap below it.
    p_.setFont(Font(size));
    p_.setPen(Qt::black);
    const QRectF bounds = p_.boundingRect(Rect(x, y, w, 200), Qt::AlignLeft | Qt::TextWordWrap, s);
    p_.drawText(bounds, Qt::AlignLeft | Qt::TextWordWrap, s);
    return bounds.height() * 25.4 / kDpi;
  }
  void Picture(double x, double y, double w, const QImage& image) {
    // The height follows from the image's own proportions, so callers must work out the same
    // height to move their cursor. The image must not be empty, as its width is a divisor.
    const double h = w * image.height() / image.width();
    // Enlarged here, so viewers that smooth images keep the dots square.
    const QImage big = image.scaled(image.width() * 4, image.height() * 4, Qt::IgnoreAspectRatio,
                                    Qt::FastTransformation);
    p_.drawImage(Rect(x, y, w, h), big);
    p_.setPen(QPen(QColor(90, 90, 90), Px(0.3)));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(Rect(x, y, w, h));
  }
  void TickBox(double x, double y, double size) {
    p_.setPen(QPen(Qt::black, Px(0.35)));
    // Filled white so that the box stands out on a shaded row; the shading therefore has to be
    // drawn before it.
    p_.setBrush(Qt::white);
    p_.drawRect(Rect(x, y, size, size));
  }
  void Footer(int page, int pages) {
    // Placed from the bottom edge, 287 to 293 mm down the page, whatever the cursor of the page
    // has reached.
    Text(kMargin, kPageHeight - kMargin + 2, kPageWidth - 2 * kMargin, 6,
         QCoreApplication::translate("ChecklistPdf", "第 %1 / %2 页").arg(page).arg(pages), 3,
         Qt::AlignCenter);
  }

  QString Kind() const {
    return list_.path == GuidePath::kLettering
               ? QCoreApplication::translate("ChecklistPdf", "拼字")
               : QCoreApplication::translate("ChecklistPdf", "图案");
  }

  void FirstPage(int pages) {
    double y = kMargin;
    const double w = kPageWidth - 2 * kMargin;
    Text(kMargin, y, w, 12, QCoreApplication::translate("ChecklistPdf", "逐条输入清单"), 8,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    y += 13;
    QString line =
        QCoreApplication::translate("ChecklistPdf", "%1，共 %2 条").arg(Kind()).arg(list_.Count());
    // Both markers are filled by one arg() call. With two chained calls, a file name holding "%2"
    // would have its own text replaced by the second value.
    if (!info_.source.isEmpty())
      line =
          QCoreApplication::translate("ChecklistPdf", "%1　%2", "the file name, then what it holds")
              .arg(ShownPath(QFileInfo(info_.source).fileName()), line);
    Text(kMargin, y, w, 7, line, 4.2);
    y += 10;
    // Entries without keys are named before the user starts.
    const QString untypeable = UntypeableBannerText(list_);
    // An empty banner takes no space, so the parts below move up by 7 mm.
    if (!untypeable.isEmpty()) {
      Text(kMargin, y, w, 6, untypeable, 4.2, Qt::AlignLeft | Qt::AlignVCenter, false,
           QColor(150, 40, 40));
      y += 7;
    }
    Text(kMargin, y, w, 6,
         QCoreApplication::translate("ChecklistPdf", "全部输入后，计算器屏幕应为："), 4.2);
    y += 7;
    PixelCanvas canvas;
    PaintFinalScreen(canvas, list_, info_.back, info_.ink);
    Picture(kMargin, y, w, canvas.Image());
    // Repeats the height Picture() works out for this canvas and adds an 8 mm gap.
    y += w * canvas.Height() / canvas.Width() + 8;
    const QStringList paragraphs = {
        QCoreApplication::translate(
            "ChecklistPdf",
            "按顺序在计算器上输入每一条，输入后在左边的方框中打勾。每输入 10 "
            "条，请把计算器屏幕与清单中的检查图对照，发现错误及早改正。"),
        QCoreApplication::translate(
            "ChecklistPdf",
            "每一行依次是：方框、序号、列表中的名称、要按的键。键帽 SHIFT、ALPHA、"
            "hyp、DRG 是前缀键，先按它们再按后面的键；其他键帽上写的是单按这个键输入"
            "的字符。"),
        // A no-break space keeps the example "+ 1" on one line.
        QCoreApplication::translate(
            "ChecklistPdf",
            "方括号：方括号中的键帽输入的是另一个字符，方括号后面是列表原样写出的加数"
            "或次数（如“+\u00A0"
            "1”“×18”），含义见帮助中的“生成按键并在计算器上输入”。"),
    };
    // Each paragraph is drawn at the old y, which then moves by the measured height plus 3 mm, so
    // longer translations push the rest down.
    for (const QString& text : paragraphs) y += Paragraph(kMargin, y, w, text, 4.2) + 3;
    // The last paragraph's height is not needed, since only the footer follows and its place is
    // fixed.
    if (list_.path == GuidePath::kPicture) {
      Paragraph(kMargin, y, w,
                QCoreApplication::translate(
                    "ChecklistPdf",
                    "检查图中橙色的点是刚输入的那一条所写的字节，浅黄色的是这十条所写的字节；"
                    "空白处是尚未输入的字节。检查值是这十条所写字节中黑点的个数，"
                    "可以在计算器屏幕上数一数来核对。"),
                4.2);
    } else {
      Paragraph(kMargin, y, w,
                QCoreApplication::translate(
                    "ChecklistPdf",
                    "检查图中蓝色的格是已经输入的字符，橙色的格是刚输入的那一格；固定的设置"
                    "条目不对应任何格。"),
                4.2);
    }
    Footer(1, pages);
  }

  // The index counts from 0 while the printed number counts from 1. The row takes kRowHeight
  // whatever it holds, so the caller moves y by that amount.
  void EntryRow(int index, double y, bool shaded) {
    const GuideEntry& entry = list_.entries[static_cast<size_t>(index)];
    const double w = kPageWidth - 2 * kMargin;
    // Drawn first, without an outline, so that the box, text and caps lie on top of it.
    if (shaded) {
      p_.setPen(Qt::NoPen);
      p_.setBrush(QColor(242, 242, 242));
      p_.drawRect(Rect(kMargin, y, w, kRowHeight));
    }
    TickBox(kMargin + 1, y + (kRowHeight - 4.5) / 2, 4.5);
    Text(kMargin + 6, y, 10, kRowHeight, QString::number(index + 1), 4,
         Qt::AlignRight | Qt::AlignVCenter);
    const double name_x = kMargin + 19;
    const double name_w = 60;
    p_.setFont(Font(4));
    // The font is sized in pixels, so its metrics are too, and the 60 mm limit has to be converted
    // before the name is cut.
    const QString name = QFontMetricsF(Font(4)).elidedText(entry.item, Qt::ElideRight, Px(name_w));
    Text(name_x, y, name_w, kRowHeight, name, 4);
    const double caps_x = name_x + name_w + 3;
    // What is left up to the right margin: 12 + 186 - 94 = 104 mm.
    const double caps_w = kMargin + w - caps_x;
    // An entry that cannot be typed keeps its box, number and name, but gets a note in place of
    // key caps.
    if (!entry.keying.Typeable()) {
      Text(caps_x, y, caps_w, kRowHeight,
           QCoreApplication::translate("ChecklistPdf", "（此字符无法直接输入）"), 3.6,
           Qt::AlignLeft | Qt::AlignVCenter, false, QColor(150, 40, 40));
      return;
    }
    // Long set-up entries (23 digits) shrink to the width there is.
    double cap = Px(kCapHeight);
    // Measured at full cap height first. If the keys need twice the room, the cap height is
    // halved; shorter entries are never enlarged. Both widths are compared in pixels.
    const double needed = KeyingWidth(entry.keying, base_, cap);
    if (needed > Px(caps_w)) cap *= Px(caps_w) / needed;
    // The top is found from the middle of the row and the final cap size, so shrunken caps stay
    // centred.
    PaintKeying(p_, QPointF(Px(caps_x), Px(y + kRowHeight / 2) - cap / 2), entry.keying, base_,
                cap);
  }

  // The check step after entry `after`: its tick box, the check value of its block of ten,
  // and the screen to compare, the frame alone in 图框模式.
  double CheckpointBlock(int after, double y) {
    const double w = kPageWidth - 2 * kMargin;
    const bool lettering = list_.path == GuidePath::kLettering;
    p_.setPen(QPen(QColor(120, 120, 120), Px(0.3)));
    p_.drawLine(QPointF(Px(kMargin), Px(y + 1)), QPointF(Px(kMargin + w), Px(y + 1)));
    TickBox(kMargin + 1, y + 4, 4.5);
    Text(kMargin + 8, y + 2.5, w - 8, 7,
         after == list_.Count()
             ? QCoreApplication::translate("ChecklistPdf", "全部输入完：请核对屏幕")
             : QCoreApplication::translate("ChecklistPdf", "第 %1 条后：请核对屏幕").arg(after),
         4, Qt::AlignLeft | Qt::AlignVCenter, true);
    // The range in the text and the check value come from the same block, so the two describe the
    // same entries, also when the last block is short.
    const EntryBlock block = BlockOfEntry(list_, after);
    const int value = BlockCheckValue(list_, block.first, block.last);
    const QString range =
        QCoreApplication::translate("ChecklistPdf", "第 %1–%2 条").arg(block.first).arg(block.last);
    const QString value_line = QCoreApplication::translate("ChecklistPdf", "检查值 %1").arg(value);
    QString how;
    if (lettering) {
      how = QCoreApplication::translate(
                "ChecklistPdf", "%1输入的字共有 %2 个点。蓝色为已输入的格，橙色为第 %3 条。")
                .arg(range)
                .arg(value)
                .arg(after);
    } else {
      how = QCoreApplication::translate(
                "ChecklistPdf", "%1写入的字节（浅黄色）共有 %2 个黑点，可以在计算器上数一数")
                .arg(range)
                .arg(value);
      // The frame shows every byte once; the whole screen shows most bytes four times.
      how += list_.frame ? QCoreApplication::translate("ChecklistPdf", "。", "ends a sentence")
                         : QCoreApplication::translate("ChecklistPdf",
                                                       "；同一字节在屏幕上出现几处时只数一处。");
      // Both endings above close their sentence, so this one can follow directly.
      how += QCoreApplication::translate("ChecklistPdf", "橙色为第 %1 条写入的字节。").arg(after);
    }
    PixelCanvas canvas;
    PaintGuideCheckpoint(canvas, list_, after, info_.back, info_.ink);
    y += 10;
    if (list_.frame) {
      // The frame: dots 65 to 96 of rows 7 to 31, where every byte of the block shows once.
      const QImage frame = canvas.Image().copy(256, 24, 128, 100);
      const double pic_w = 32 * kFrameDotMm;
      const double text_w = w - pic_w - 6;
      Text(kMargin + 8, y, text_w - 8, 8, value_line, 5.5, Qt::AlignLeft | Qt::AlignVCenter, true);
      Paragraph(kMargin + 8, y + 10, text_w - 8, how, 3.6);
      Picture(kMargin + w - pic_w, y, pic_w, frame);
      // The 10 mm heading, the picture's 25 rows at 3 mm and a 4 mm gap: 89 mm. The text beside
      // the picture does not count towards it.
      return 10 + 25 * kFrameDotMm + 4;
    }
    Text(kMargin + 8, y, 40, 8, value_line, 5.5, Qt::AlignLeft | Qt::AlignVCenter, true);
    const double used = Paragraph(kMargin + 48, y, w - 48, how, 3.6);
    // The picture starts 2 mm below the taller of the check value and the explanation: text 5 mm
    // high gives 10 mm, text 12 mm high gives 14.
    const double pic_y = y + std::max(8.0, used) + 2;
    Picture(kMargin, pic_y, w, canvas.Image());
    // y has already moved past the heading, so its 10 mm are added back.
    return pic_y - y + 10 + w * canvas.Height() / canvas.Width() + 4;
  }

  void EntryPage(int page, int pages) {
    // Entries start on page 2, so that page begins at index 0.
    const int first = (page - 2) * kChecklistEntriesPerPage;
    const int last = std::min(list_.Count(), first + kChecklistEntriesPerPage);
    const double w = kPageWidth - 2 * kMargin;
    double y = kMargin;
    Text(kMargin, y, w, 6,
         QCoreApplication::translate("ChecklistPdf", "逐条输入清单　%1，共 %2 条")
             .arg(Kind())
             .arg(list_.Count()),
         3.4, Qt::AlignLeft | Qt::AlignVCenter, false, QColor(80, 80, 80));
    y += 8;
    for (int i = first; i < last; ++i) {
      // Shading restarts on each page with a plain first row.
      EntryRow(i, y, (i - first) % 2 == 1);
      y += kRowHeight;
      const int done = i + 1;
      // A list of 23 entries gets check steps after 10, 20 and 23; one of 20 gets its last step
      // once, as both conditions meet in the same entry. Nothing here breaks a page, so
      // kChecklistEntriesPerPage must leave room: ten rows and one frame step take 184 mm.
      if (done % 10 == 0 || done == list_.Count()) y += CheckpointBlock(done, y);
    }
    Footer(page, pages);
  }

  QPdfWriter& writer_;
  QPainter& p_;
  const GuideList& list_;
  const ChecklistInfo& info_;
  QFont base_;
};

}  // namespace

// The first page plus the entries divided by the page size, rounded up. Zero or a negative count
// gives 1; a single entry beyond a full page adds another.
int ChecklistPageCount(int entries) {
  return 1 + (std::max(entries, 0) + kChecklistEntriesPerPage - 1) / kChecklistEntriesPerPage;
}

// Gives nothing if the buffer or painter cannot start, the painter cannot finish, or no bytes came
// out, so a caller never gets an empty document.
std::optional<QByteArray> ChecklistPdf(const GuideList& list, const ChecklistInfo& info) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  {
    // The inner scope ends the painter and then the writer before the buffer they write to is
    // closed and its bytes are returned.
    QPdfWriter writer(&buffer);
    writer.setTitle(QCoreApplication::translate("ChecklistPdf", "逐条输入清单"));
    writer.setCreator(QStringLiteral("Lumidot"));
    // Must match the scale used by Px(), and be set before the painter begins.
    writer.setResolution(kDpi);
    // Zero margins put the painter's origin at the corner of the paper; the layout adds kMargin
    // itself.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return std::nullopt;
    PageWriter(writer, painter, list, info).Write();
    if (!painter.end()) return std::nullopt;
  }
  buffer.close();
  if (bytes.isEmpty()) return std::nullopt;
  return bytes;
}

// The result is a message to show, and no value means success, the reverse of ChecklistPdf(). The
// document is complete in memory before the path is touched, so a failure in drawing leaves an
// existing file as it was. In that case `error` is not set either.
std::optional<QString> WriteChecklistPdf(const QString& path, const GuideList& list,
                                         const ChecklistInfo& info, QString* error) {
  const std::optional<QByteArray> pdf = ChecklistPdf(list, info);
  if (!pdf) return QCoreApplication::translate("ChecklistPdf", "无法生成清单。");
  if (!ReplaceFile(path, *pdf, error))
    return QCoreApplication::translate("ChecklistPdf", "保存失败!");
  return std::nullopt;
}

// Makes the list from the document as it is now; the other overload prints a list the caller
// already holds.
void PrintChecklist(Document& doc) { PrintChecklist(doc, GuideListFor(doc)); }

void PrintChecklist(Document& doc, const GuideList& list) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("ChecklistPdf", "打印清单");
  request.filters = {QCoreApplication::translate("ChecklistPdf", "PDF 文件 (*.pdf)")};
  request.default_suffix = QStringLiteral("pdf");
  request.confirm_overwrite = true;
  // The picture's name with .pdf, or a name that says what the file holds.
  request.file_name =
      doc.CurrentFile.isEmpty()
          ? QCoreApplication::translate("ChecklistPdf", "清单.pdf")
          : ShownPath(QFileInfo(doc.CurrentFile).completeBaseName()) + QStringLiteral(".pdf");
  const std::optional<QString> path =
      AskSaveFileName(doc.platform, request, UserFolder::kDocuments);
  // A cancelled dialog ends quietly, with no message or status.
  if (!path || path->isEmpty()) return;
  ChecklistInfo info;
  info.source = doc.CurrentFile;
  info.back = doc.settings.BackColor;
  info.ink = doc.settings.DotColor;
  // A failure is shown in a box and ends the call, so the status line reports only a file that was
  // saved.
  if (std::optional<QString> failure = WriteChecklistPdf(*path, list, info)) {
    doc.platform.MessageBox(*failure, MessageIcon::kWarning);
    return;
  }
  doc.ShowStatus(QCoreApplication::translate("ChecklistPdf", "清单已保存：") +
                 QFileInfo(*path).fileName());
}
