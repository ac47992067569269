// Form2's controls (twips at 15 per pixel) and handlers; the list and preview come from
// lettering/char_search.
#include "widgets/char_input_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include "editing/typing.h"
#include "lettering/char_search.h"
#include "widgets/form_layout.h"
#include "widgets/pixel_box_view.h"

namespace {

using form_layout::kTwipsPerPixel;
using form_layout::Twips;

QFont Consolas(double points) {
  QFont f(QStringLiteral("Consolas"));
  f.setStyleHint(QFont::Monospace);
  f.setPointSizeF(points);
  return f;
}

}  // namespace

CharInputWindow::CharInputWindow(Document& doc, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      preview_(kPreviewWidth, kPreviewHeight, kPreviewInitialBack),
      preview_back_(kPreviewInitialBack) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("特殊字符输入法"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(2835 / kTwipsPerPixel, 2865 / kTwipsPerPixel);

  auto* label = new QLabel(QStringLiteral("插入字符"), this);
  label->setObjectName(QStringLiteral("Label3"));
  label->setGeometry(Twips(120, 120, 1095, 255));
  label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("Line1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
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

  connect(text1_, &QLineEdit::textChanged, this, &CharInputWindow::Text1_Change);
  connect(list1_, &QListWidget::itemSelectionChanged, this, &CharInputWindow::List1_Click);
  connect(list1_, &QListWidget::itemDoubleClicked, this, &CharInputWindow::List1_DblClick);
  connect(command1_, &QPushButton::clicked, this, &CharInputWindow::Command1_Click);

  preview_.TakeDirty();
  Text1_Change();
}

void CharInputWindow::Text1_Change() {
  const QString text = text1_->text();
  const std::vector<int> codes = BuildCharSearchList(text);
  {
    const QSignalBlocker block(list1_);
    list1_->clear();
    for (int code : codes) list1_->addItem(ListLine(code));
  }
  if (!text.isEmpty() && !codes.empty()) DrawChr(codes.front());
}

void CharInputWindow::SetPreviewBackColor(RgbColor colour) {
  preview_back_ = colour;
  preview_.Clear(preview_back_);
  preview_view_->update(preview_.TakeDirty());
}

void CharInputWindow::DrawChr(int code) {
  DrawPreviewChr(preview_, code, preview_back_, doc_.settings.DotColor);
  preview_view_->update(preview_.TakeDirty());
}

std::optional<int> CharInputWindow::SelectedCode() const {
  const QList<QListWidgetItem*> selected = list1_->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  const int code = LineCode(selected.first()->text());
  if (code < 0) return std::nullopt;
  return code;
}

void CharInputWindow::List1_Click() {
  if (const std::optional<int> code = SelectedCode()) DrawChr(*code);
}

void CharInputWindow::List1_DblClick() { Command1_Click(); }

void CharInputWindow::Command1_Click() {
  const QString text = text1_->text();
  const std::optional<int> selected = SelectedCode();
  if (text.isEmpty() && !selected) return;
  if (const std::optional<int> code = CodeToType(text, selected)) {
    InsertChr(doc_, static_cast<uint8_t>(*code));
  }
  // An already empty search text stays as it is, selection included.
  text1_->setText(QString());
  text1_->setFocus(Qt::OtherFocusReason);
}

bool CharInputWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
    if (watched == text1_) {
      // Text1_KeyDown: Down goes on to the list.
      if (list1_->isEnabled()) list1_->setFocus(Qt::TabFocusReason);
      return true;
    }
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
    command1_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CharInputWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Unloaded();
}
