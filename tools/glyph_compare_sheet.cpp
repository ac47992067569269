// SPDX-License-Identifier: GPL-3.0-or-later
// glyph_compare_sheet.cpp: renders every glyph beside the Unicode text it stands for, both
// large, so a reviewer can judge whether each dot shape reads as its character.
//
// Usage: glyph_compare_sheet <output.png>
// A 16 x 16 grid in code order. Each cell shows the code (in the glyph font's own digits),
// the glyph at 6 px per dot on its tinted 6 x 7 cell, the character drawn with DejaVu Sans
// at the same height (raised, lowered or bold where the glyph is), and the glyph name from
// the character table. Runs headless: without a display it uses Qt's offscreen platform.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>
#include <cstdio>

#include "glyph_drawing.h"
#include "lettering/char_table.h"
#include "lettering/glyph_font.h"

namespace {

using namespace glyph_drawing;  // the shared painter and its colours

constexpr int kGlyphScale = 6;  // px per dot of a glyph
constexpr int kLabelScale = 2;  // px per dot of a code label
constexpr int kGlyphWidth = kGlyphCols * kGlyphScale;
constexpr int kGlyphHeight = kGlyphRows * kGlyphScale;
constexpr int kTextBox = 48;  // width of the box the Unicode text is drawn in
constexpr int kTextPad = 8;   // the text box reaches this far above and below the glyph
constexpr int kMargin = 8;
constexpr int kLabelHeight = kGlyphRows * kLabelScale;
constexpr int kNameHeight = 14;
constexpr int kCellWidth = 6 + kGlyphWidth + 6 + kTextBox + 6;
constexpr int kCellHeight = kLabelHeight + 4 + kGlyphHeight + 2 * kTextPad + kNameHeight + 6;

const QRgb kTextBackColour = qRgb(236, 240, 230);

// kHat: the text with a circumflex drawn over it (a combining circumflex on "x" is placed
// far too high by the text layout).
enum class Look { kNormal, kRaised, kLowered, kBold, kHat };

struct Reference {
  QString text;  // what the glyph stands for; empty for blank and placeholder glyphs
  Look look = Look::kNormal;
};

// The Unicode text each code's glyph shows. Codes not set here are blank or placeholders.
std::array<Reference, 256> References() {
  std::array<Reference, 256> ref{};
  for (int c = 33; c <= 126; ++c) ref[c] = {QString(QChar(c)), Look::kNormal};
  const auto set = [&ref](int code, const char16_t* text, Look look = Look::kNormal) {
    ref[code] = {QString::fromUtf16(text), look};
  };
  set(1, u"\u00BF");
  set(2, u"\u00E0");
  set(3, u"\u00E1");
  set(4, u"\u00E9");
  set(5, u"\u00ED");
  set(6, u"\u00F3");
  set(7, u"\u00F6");
  set(8, u"\u00FC");
  set(9, u"\u00FA");
  set(10, u"\u00A1");
  set(11, u"\u00D3");
  set(12, u"\u00AF");
  set(36, u"\u00D7");
  set(38, u"\u00F7");
  set(42, u"\u00B7");
  set(92, u"\u00B0");
  set(96, u"\u2010");  // the soft hyphen U+00AD, shown as a visible short hyphen
  set(124, u"|");      // the insertion cursor
  set(128, u"i");
  set(129, u"e");
  set(130, u"\u00D7");
  set(131, u"10");
  set(132, u"\u221E");
  set(133, u"\u00B0", Look::kRaised);
  set(134, u"r", Look::kRaised);
  set(135, u"g", Look::kRaised);
  set(136, u"\u2220");
  set(137, u"x\u0304");
  set(138, u"y\u0304");
  set(139, u"x", Look::kHat);
  set(140, u"y\u0302");
  set(141, u"\u2192");
  set(142, u"\u21B5");
  set(143, u"\u21D2");
  set(144, u"\u00D71");
  set(145, u"0");
  set(146, u"0\u207B");
  set(147, u"\u2518");
  set(148, u"\u2264");
  set(149, u"\u2260");
  set(150, u"\u2265");
  set(151, u"\u25E2");
  set(152, u"\u221A");
  set(153, u"\u222B");
  set(154, u"\u1D00");
  set(155, u"\u0299");
  set(156, u"\u1D04");
  set(157, u"n");
  set(158, u"\u25B6");
  set(159, u"\u25C0");
  for (int d = 0; d <= 9; ++d) ref[160 + d] = {QString::number(d), Look::kRaised};
  set(170, u"-1", Look::kRaised);
  set(171, u"x", Look::kRaised);
  set(172, u"10", Look::kRaised);
  set(173, u"(", Look::kLowered);
  set(174, u")", Look::kLowered);
  set(175, u"\u00B1");
  set(176, u"0", Look::kLowered);
  set(177, u"1", Look::kLowered);
  set(178, u"2", Look::kLowered);
  set(179, u"-1", Look::kLowered);
  set(180, u"F", Look::kLowered);
  set(181, u"N", Look::kLowered);
  set(182, u"P", Look::kLowered);
  set(183, u"\u00B5", Look::kLowered);
  const char16_t* bold[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"P"};
  for (int i = 0; i < 7; ++i) set(184 + i, bold[i], Look::kBold);
  set(191, u"\u25B7");
  const char16_t* greek[] = {u"\u03A3", u"\u03B1", u"\u03B3", u"\u03B5", u"\u03B8",
                             u"\u03BB", u"\u03BC", u"\u03C0", u"\u03C3", u"\u03C6"};
  for (int i = 0; i < 10; ++i) set(192 + i, greek[i]);
  set(202, u"\u2113");
  set(203, u"/h");
  set(204, u"\u25A0");
  set(205, u"\u25A1");
  set(206, u"3", Look::kLowered);
  set(207, u"_");  // the overwrite cursor
  set(215, u":=");
  set(216, u".");
  set(252, u"||");
  return ref;
}

// Draws `ref` in the box beside a glyph whose top is at y, its capitals about as tall as the
// glyph's; the box leaves room for accents and descenders.
void DrawReference(QPainter& painter, const Reference& ref, int x, int y) {
  if (ref.text.isEmpty()) return;
  QFont font(QStringLiteral("DejaVu Sans"));
  const bool small = ref.look == Look::kRaised || ref.look == Look::kLowered;
  const bool wide = ref.text.size() > 1 && !ref.text.at(1).isMark();
  font.setPixelSize(small ? (wide ? 22 : 28) : (wide ? 32 : 46));
  font.setBold(ref.look == Look::kBold);
  painter.setFont(font);
  painter.setPen(QColor(kDotColour));
  QRect box(x, y - kTextPad, kTextBox, kGlyphHeight + 2 * kTextPad);
  int align = Qt::AlignHCenter | Qt::AlignVCenter;
  if (ref.look == Look::kRaised) align = Qt::AlignHCenter | Qt::AlignTop;
  if (ref.look == Look::kLowered) align = Qt::AlignHCenter | Qt::AlignBottom;
  if (small) box.adjust(0, kTextPad - 3, 0, 4 - kTextPad);
  painter.drawText(box, align, ref.text);
  if (ref.look == Look::kHat)
    painter.drawText(box.translated(0, 3), align, QStringLiteral("\u02C6"));
}

QImage RenderSheet(const GlyphFont& font, const CharTable& table) {
  const std::array<Reference, 256> refs = References();
  QImage image(2 * kMargin + 16 * kCellWidth, 2 * kMargin + 16 * kCellHeight, QImage::Format_RGB32);
  image.fill(kBackColour);
  for (int code = 0; code < 256; ++code) {
    const int cell_x = kMargin + (code % 16) * kCellWidth;
    const int cell_y = kMargin + (code / 16) * kCellHeight;
    const int digits[3] = {code / 100, code / 10 % 10, code % 10};
    const int label_width = 3 * kGlyphCols * kLabelScale;
    const int label_x = cell_x + (kCellWidth - label_width) / 2;
    for (int i = 0; i < 3; ++i) {
      DrawGlyph(image, font, '0' + digits[i], label_x + i * kGlyphCols * kLabelScale, cell_y,
                kLabelScale, false);
    }
    const int glyph_y = cell_y + kLabelHeight + 4 + kTextPad;
    DrawGlyph(image, font, code, cell_x + 6, glyph_y, kGlyphScale, true);
    const int text_x = cell_x + 6 + kGlyphWidth + 6;
    FillRect(image, text_x, glyph_y - kTextPad, text_x + kTextBox - 1,
             glyph_y + kGlyphHeight + kTextPad - 1, kTextBackColour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(text_x, glyph_y - kTextPad, kTextBox, kGlyphHeight + 2 * kTextPad);
    DrawReference(painter, refs[code], text_x, glyph_y);
    painter.setClipping(false);
    QFont name_font(QStringLiteral("DejaVu Sans"));
    name_font.setPixelSize(11);
    painter.setFont(name_font);
    painter.setPen(QColor(kDotColour));
    const QString name =
        table.Glyph(code).trimmed().isEmpty() ? QStringLiteral("(space)") : table.Glyph(code);
    painter.drawText(QRect(cell_x, glyph_y + kGlyphHeight + kTextPad + 1, kCellWidth, kNameHeight),
                     Qt::AlignHCenter | Qt::AlignTop, name);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argc > 0 ? argv[0] : "glyph_compare_sheet");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (!RenderSheet(TheGlyphFont(), TheCharTable()).save(path, "PNG")) {
    std::fprintf(stderr, "glyph_compare_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
