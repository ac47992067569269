// SPDX-License-Identifier: GPL-3.0-or-later
// Form2's controls (twips at 15 per pixel) and handlers; the list and preview come from
// lettering/char_search.
#include "widgets/char_input_window.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "document/lettering_marks.h"
#include "editing/typing.h"
#include "lettering/char_aliases.h"
#include "lettering/char_search.h"
#include "widgets/form_layout.h"
#include "widgets/glyph_grid_view.h"
#include "widgets/pixel_box_view.h"

namespace {

using form_layout::kTwipsPerPixel;
using form_layout::Twips;

// The form's own size, 2835 x 2865 twips, and the character map's margins.
constexpr int kFormWidth = 2835 / kTwipsPerPixel;
constexpr int kFormHeight = 2865 / kTwipsPerPixel;
constexpr int kMargin = 8;
constexpr int kInfoHeight = 20;

QFont Consolas(double points) {
  QFont f(QStringLiteral("Consolas"));
  // Where the family is not installed, the hint asks for a fixed-pitch substitute.
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(points);
  return f;
}

}  // namespace

CharInputWindow::CharInputWindow(Document& doc, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      preview_(kPreviewWidth, kPreviewHeight, kPreviewInitialBack),
      preview_back_(kPreviewInitialBack) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(tr("特殊字符输入法"));
  // Closing also deletes the window, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  // The form's own controls keep their places on the left; the character map takes the rest
  // of the window, which may be resized.
  setMinimumSize(kFormWidth + 16 * 8 + kMargin, kFormHeight + 8);
  // The start size, 517 x 364, leaves resizeEvent a square of exactly 320 pixels for the map, 20
  // for each of 16 cells; the minimum width leaves 128, or 8 a cell.
  resize(kFormWidth + 16 * 20 + kMargin, kMargin + 16 * 20 + kInfoHeight + 2 * kMargin);

  auto* label = new QLabel(tr("插入字符"), this);
  label->setObjectName(QStringLiteral("Label3"));
  label->setGeometry(Twips(120, 120, 1095, 255));
  label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("Line1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  // Starting one pixel above 210 / 15 = 14 centres the 2-pixel frame on that position.
  line->setGeometry(1200 / kTwipsPerPixel, 210 / kTwipsPerPixel - 1, (2640 - 1200) / kTwipsPerPixel,
                    2);

  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setGeometry(Twips(600, 480, 2055, 375));
  text1_->setMaxLength(16);
  text1_->setFont(Consolas(11.25));
  text1_->installEventFilter(this);

  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  list1_->setGeometry(Twips(600, 840, 2055, 1845));
  list1_->setFont(Consolas(10.5));
  list1_->setSelectionMode(QAbstractItemView::SingleSelection);
  list1_->installEventFilter(this);

  preview_view_ = new PixelBoxView(preview_, "PreviewC", this);
  preview_view_->move(120 / kTwipsPerPixel, 720 / kTwipsPerPixel);

  command1_ = new QPushButton(QStringLiteral("<<"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(Twips(120, 1440, 375, 375));
  command1_->setDefault(true);

  grid_ = new GlyphGridView(this);
  grid_->SetColours(preview_back_, doc_.settings.DotColor);
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("GlyphInfo"));
  info_->setFont(Consolas(10.5));
  connect(grid_, &GlyphGridView::Hovered, this, [this](int code) {
    info_->setText(code >= 0 ? GlyphGridView::DescribeCode(code) : QString());
  });
  connect(grid_, &GlyphGridView::Clicked, this, &CharInputWindow::ChooseCode);
  // The code is chosen first because Command1_Click takes no argument and reads the list's
  // selection.
  connect(grid_, &GlyphGridView::DoubleClicked, this, [this](int code) {
    ChooseCode(code);
    Command1_Click();
  });

  connect(text1_, &QLineEdit::textChanged, this, &CharInputWindow::Text1_Change);
  connect(list1_, &QListWidget::itemSelectionChanged, this, &CharInputWindow::List1_Click);
  connect(list1_, &QListWidget::itemDoubleClicked, this, &CharInputWindow::List1_DblClick);
  connect(command1_, &QPushButton::clicked, this, &CharInputWindow::Command1_Click);

  // The area marked so far is dropped, so the next TakeDirty reports later drawing only.
  preview_.TakeDirty();
  // The text has not changed yet and no signal has come, so the first list is filled by a direct
  // call.
  Text1_Change();
}

void CharInputWindow::Text1_Change() {
  const QString text = text1_->text();
  const std::vector<int> codes = CharMapList(text);
  {
    // Keeps List1_Click from running on a half-built list; the inner scope ends the blocking once
    // the last line is in.
    const QSignalBlocker block(list1_);
    list1_->clear();
    for (int code : codes) {
      // Passing the list as parent appends the item and hands over its ownership, so clear() above
      // deletes it on the next rebuild.
      auto* item = new QListWidgetItem(ListLine(code), list1_);
      // A code the calculator has no keys for stays choosable, greyed out.
      if (!LetteringCodeTypeable(static_cast<uint8_t>(code))) {
        item->setForeground(QColor(150, 150, 150));
        item->setToolTip(tr("计算器上无法输入"));
      }
    }
  }
  // The first match is previewed without being selected. An empty search or one with no match
  // leaves the preview as it was.
  if (!text.isEmpty() && !codes.empty()) DrawChr(codes.front());
}

void CharInputWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // List1 grows downwards with the window, keeping the form's margin below it.
  const QRect list = Twips(600, 840, 2055, 1845);
  // The list starts at y 56 and is 123 high on the 191-pixel form, which leaves 12 below it. A
  // window 364 high thus gives 364 - 56 - 12 = 296, and the original 123 is the least.
  list1_->setGeometry(
      list.x(), list.y(), list.width(),
      std::max(list.height(), height() - list.y() - (kFormHeight - list.bottom() - 1)));
  // The map is a square limited by the tighter direction; the three margins lie above it, between
  // it and the info line, and below that line. The outer max keeps the side from going negative.
  const int side =
      std::max(0, std::min(width() - kFormWidth - kMargin, height() - 3 * kMargin - kInfoHeight));
  grid_->setGeometry(kFormWidth, kMargin, side, side);
  info_->setGeometry(kFormWidth, kMargin + side + kMargin, width() - kFormWidth - kMargin,
                     kInfoHeight);
}

// Selects the line of `code`, from which List1_Click then updates the map's mark and the preview.
void CharInputWindow::ChooseCode(int code) {
  int row = -1;
  for (int i = 0; i < list1_->count() && row < 0; ++i) {
    if (LineCode(list1_->item(i)->text()) == code) row = i;
  }
  if (row < 0) {
    // Emptying the text runs Text1_Change at once, so the list is already rebuilt when the row is
    // set below. For code 65 hidden by a search, row 65 is selected afterwards.
    text1_->setText(QString());  // the full list holds every code at its own row
    row = code;
  }
  list1_->setCurrentRow(row);
}

void CharInputWindow::SetPreviewBackColor(RgbColor colour) {
  grid_->SetColours(colour, doc_.settings.DotColor);
  preview_back_ = colour;
  // Clearing also removes the character shown; the next DrawChr uses the stored colour.
  preview_.Clear(preview_back_);
  preview_view_->update(preview_.TakeDirty());
}

void CharInputWindow::DrawChr(int code) {
  DrawPreviewChr(preview_, code, preview_back_, doc_.settings.DotColor);
  preview_view_->update(preview_.TakeDirty());
}

// Empty both when no line is selected and when LineCode returns a negative number for the line's
// text.
std::optional<int> CharInputWindow::SelectedCode() const {
  const QList<QListWidgetItem*> selected = list1_->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  const int code = LineCode(selected.first()->text());
  if (code < 0) return std::nullopt;
  return code;
}

void CharInputWindow::List1_Click() {
  const std::optional<int> code = SelectedCode();
  // Without a selection the map gets -1 as its chosen code, while the preview keeps its last
  // character.
  grid_->SetChosen(code ? *code : -1);
  if (code) DrawChr(*code);
}

void CharInputWindow::List1_DblClick() { Command1_Click(); }

void CharInputWindow::Command1_Click() {
  const QString text = text1_->text();
  // Text and selection are both read before anything changes, since clearing the text below
  // rebuilds the list and loses the selection.
  const std::optional<int> selected = SelectedCode();
  if (text.isEmpty() && !selected) return;
  // When CodeToType yields no code, nothing is inserted, but the search is still cleared.
  if (const std::optional<int> code = CodeToType(text, selected)) {
    InsertChr(doc_, static_cast<uint8_t>(*code));
  }
  // An already empty search text stays as it is, selection included.
  text1_->setText(QString());
  // The focus returns to the search box, ready for the next character.
  text1_->setFocus(Qt::OtherFocusReason);
}

bool CharInputWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
    if (watched == text1_) {
      // Text1_KeyDown: Down goes on to the list.
      if (list1_->isEnabled()) list1_->setFocus(Qt::TabFocusReason);
      // The key is consumed here, so the move to the list does not also change its selection.
      return true;
    }
    // With a line already selected the key passes through, and the list moves down by itself.
    if (watched == list1_ && list1_->selectedItems().isEmpty() && list1_->count() > 0) {
      // With nothing selected, Down selects the first line rather than the second.
      list1_->setCurrentRow(0);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CharInputWindow::keyPressEvent(QKeyEvent* event) {
  // "<<" is the default button: Enter anywhere in the window presses it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A plain QWidget does not pass Enter to a default button as QDialog does, so the click is
    // made here, for keys the focused child did not accept.
    command1_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CharInputWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Emitted while the window still exists; its deletion follows after this handler returns.
  emit Unloaded();
}
