// SPDX-License-Identifier: GPL-3.0-or-later
// Settings dialog layout (positions from twips at 15 per pixel) and its handlers.
#include "widgets/frm_options.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "widgets/form_layout.h"
#include "widgets/pixel_box_view.h"

using form_layout::FittingWidth;
using form_layout::kTwipsPerPixel;
using form_layout::MakeHeading;
using form_layout::MakeRule;
using form_layout::Twips;
using form_layout::WidenToText;

namespace {

QLineEdit* MakeCodeBox(QWidget* parent, const QString& name, const QString& text, QRect r) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setGeometry(r);
  e->setAlignment(Qt::AlignRight);
  // Three characters are enough for the highest code, 255.
  e->setMaxLength(3);
  return e;
}

QLabel* MakeNameLabel(QWidget* parent, const QString& name, QRect r) {
  auto* l = new QLabel(QStringLiteral("0"), parent);
  l->setObjectName(name);
  l->setGeometry(r);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9);
  l->setFont(f);
  return l;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, QRect r) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setGeometry(r);
  return c;
}

}  // namespace

// The order matters. The model exists before the controls because the preview boxes are built on
// its members, captions are widened before the form is measured, and the model is loaded before
// its state is first shown.
frmOptions::frmOptions(Document& doc, QWidget* parent) : QDialog(parent), doc_(doc), model_(doc) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(tr("设置"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // The lambda reads text2_ only when it is called, so it can be installed before BuildControls
  // creates the box.
  model_.FocusText2 = [this] { text2_->setFocus(Qt::OtherFocusReason); };
  BuildControls();
  for (QWidget* w : findChildren<QWidget*>()) {
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) WidenToText(w);
  }
  // The client area is at least 314 by 283 pixels and grows only in width. Check2 starts at pixel
  // 120, so if its caption needs 200 pixels, its right edge is at 320 and the form becomes 326
  // wide.
  setFixedSize(FittingWidth(this, 4710 / kTwipsPerPixel, 6), 4245 / kTwipsPerPixel);
  model_.Form_Load();
  SyncFromModel();
}

// Creates the controls with starting values and connects their signals only at the end, so that
// setting those values does not run handlers against a model that is not loaded yet.
void frmOptions::BuildControls() {
  MakeHeading(this, "Label3", tr("配色方案"), Twips(120, 120, 1095, 255));
  MakeRule(this, "Line1", 1200, 210, 2160);
  // Radio buttons exclude each other within one parent. Picture1 and Picture2 therefore keep the
  // two option groups independent, and the positions of the buttons count from their container's
  // corner.
  auto* picture1 = new QWidget(this);
  picture1->setObjectName(QStringLiteral("Picture1"));
  picture1->setGeometry(Twips(120, 360, 1935, 855));
  const char* schemes[] = {QT_TRANSLATE_NOOP("frmOptions", "ES 模拟器"),
                           QT_TRANSLATE_NOOP("frmOptions", "ES Plus 模拟器")};
  for (int i = 0; i < 2; ++i) {
    auto* o = new QRadioButton(tr(schemes[i]), picture1);
    o->setObjectName(QStringLiteral("Option1_%1").arg(i));
    o->setGeometry(Twips(120, 120 + 360 * i, 1815, 255));
    option1_[i] = o;
  }
  option1_[0]->setChecked(true);

  MakeHeading(this, "Label1", tr("填充字符"), Twips(2400, 120, 1095, 255));
  MakeRule(this, "Line2", 3480, 210, 4560);
  vscroll1_ = new QScrollBar(Qt::Vertical, this);
  vscroll1_->setObjectName(QStringLiteral("VScroll1"));
  vscroll1_->setGeometry(Twips(2640, 480, 255, 495));
  // Code 0 cannot be reached with the scroll bar; a value outside the range is clamped by the bar
  // itself.
  vscroll1_->setRange(1, 255);
  vscroll1_->setValue(48);
  text1_ =
      MakeCodeBox(this, QStringLiteral("Text1"), QStringLiteral("48"), Twips(3000, 600, 495, 270));
  label2_ = MakeNameLabel(this, QStringLiteral("Label2"), Twips(3720, 600, 735, 255));
  preview_ = new PixelBoxView(model_.Preview, "Preview", this);
  preview_->move(3720 / kTwipsPerPixel, 840 / kTwipsPerPixel);

  MakeHeading(this, "Label4", tr("控制字符"), Twips(120, 1320, 1095, 255));
  MakeRule(this, "Line3", 1200, 1410, 4560);
  for (int i = 0; i < 3; ++i) {
    // Boxes start every 48 pixels (16, 64 and 112) and are 41 wide, each with its name label below
    // at the same x.
    const int x = 240 + 720 * i;
    ctrl_chr_[i] = MakeCodeBox(this, QStringLiteral("CtrlChr_%1").arg(i), QStringLiteral("48"),
                               Twips(x, 1680, 615, 270));
    lb_ctrl_[i] = MakeNameLabel(this, QStringLiteral("lbCtrl_%1").arg(i), Twips(x, 2040, 615, 255));
  }
  check1_ = MakeCheck(this, "Check1", tr("双字符"), Twips(2520, 1680, 975, 255));
  auto* command1 = new QPushButton(tr("查表"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  command1->setGeometry(Twips(3720, 1620, 615, 375));
  // Otherwise this button would take over Enter from the default OK button while it has the focus.
  command1->setAutoDefault(false);
  preview2_ = new PixelBoxView(model_.Preview2, "Preview2", this);
  preview2_->move(2520 / kTwipsPerPixel, 2160 / kTwipsPerPixel);

  MakeHeading(this, "Label5", tr("输出方式"), Twips(120, 2400, 1095, 255));
  MakeRule(this, "Line4", 1200, 2490, 4560);
  check3_ = MakeCheck(this, "Check3", tr("使用按键字体"), Twips(240, 2760, 1575, 255));
  check2_ =
      MakeCheck(this, "Check2", tr("使用K表示CONST，D表示CONV"), Twips(1800, 2760, 2775, 255));
  auto* label6 = new QLabel(tr("按键分隔符号："), this);
  label6->setObjectName(QStringLiteral("Label6"));
  label6->setGeometry(Twips(240, 3210, 1455, 255));
  auto* picture2 = new QWidget(this);
  picture2->setObjectName(QStringLiteral("Picture2"));
  picture2->setGeometry(Twips(1560, 3120, 3015, 375));
  const char* separators[] = {QT_TRANSLATE_NOOP("frmOptions", "换行"), "Tab", ""};
  for (int i = 0; i < 3; ++i) {
    auto* o = new QRadioButton(tr(separators[i]), picture2);
    o->setObjectName(QStringLiteral("Option2_%1").arg(i));
    o->setGeometry(Twips(i == 0 ? 0 : (i == 1 ? 960 : 1800), 60, 855, 255));
    option2_[i] = o;
  }
  option2_[0]->setChecked(true);
  // Made after Option2 (2) so that it lies on top of that button's wide empty caption.
  text2_ = new QLineEdit(QStringLiteral(", "), picture2);
  text2_->setObjectName(QStringLiteral("Text2"));
  // Begins at pixel 136, 16 to the right of the button beneath it, which leaves that button's
  // round indicator free to click.
  text2_->setGeometry(Twips(2040, 60, 495, 270));
  text2_->setMaxLength(3);
  // QLineEdit has no signal for gaining focus, so eventFilter has to catch it.
  text2_->installEventFilter(this);

  cmd_ok_ = new QPushButton(tr("确定"), this);
  cmd_ok_->setObjectName(QStringLiteral("cmdOK"));
  cmd_ok_->setGeometry(Twips(1800, 3720, 1095, 375));
  cmd_ok_->setDefault(true);

  // Taken while the box is still unmarked. ShowBox uses this pair for Text1 and for the three
  // CtrlChr boxes; the two palettes differ only in the background colour.
  normal_palette_ = text1_->palette();
  marked_palette_ = normal_palette_;
  marked_palette_.setColor(QPalette::Base, QColor(255, 0, 255));

  for (int i = 0; i < 2; ++i) {
    // Changing the choice toggles two buttons, one off and one on. Only the one switched on
    // reports, so each change reaches the model once.
    connect(option1_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
  }
  connect(text1_, &QLineEdit::textChanged, this, &frmOptions::Text1_Change);
  connect(vscroll1_, &QScrollBar::valueChanged, this, &frmOptions::VScroll1_Change);
  for (int i = 0; i < 3; ++i) {
    connect(ctrl_chr_[i], &QLineEdit::textChanged, this, [this, i] { CtrlChr_Change(i); });
    connect(option2_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option2_Click(i);
    });
  }
  connect(check1_, &QCheckBox::toggled, this, &frmOptions::Check1_Click);
  connect(check2_, &QCheckBox::toggled, this, &frmOptions::Check2_Click);
  connect(check3_, &QCheckBox::toggled, this, &frmOptions::Check3_Click);
  connect(command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
  connect(text2_, &QLineEdit::textChanged, this, &frmOptions::Text2_Change);
  connect(cmd_ok_, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
}

// Writes only what differs. Setting the same text again would move the cursor to the end while the
// user is typing, and without the blocker a new text would come back through textChanged as if it
// had been typed.
void frmOptions::ShowBox(QLineEdit* edit, const OptionsModel::CodeBox& box) {
  if (edit->text() != box.text) {
    const QSignalBlocker block(edit);
    edit->setText(box.text);
  }
  const QColor wanted = box.marked ? QColor(255, 0, 255) : normal_palette_.color(QPalette::Base);
  if (edit->palette().color(QPalette::Base) != wanted) {
    edit->setPalette(box.marked ? marked_palette_ : normal_palette_);
  }
}

// The handlers that change the model end here, since one change may affect several controls.
// Signals of the controls being set are blocked, so showing the model's state never feeds it back
// into the model.
void frmOptions::SyncFromModel() {
  {
    // Blocking the newly checked button is enough: the other one still emits toggled(false), which
    // its connection ignores.
    const QSignalBlocker block(option1_[model_.option1()]);
    option1_[model_.option1()]->setChecked(true);
  }
  ShowBox(text1_, model_.Text1());
  label2_->setText(model_.Label2());
  if (vscroll1_->value() != model_.VScroll1()) {
    // If the bar clamps the model's value to its range, the blocker also keeps the clamped value
    // from replacing the one in the model.
    const QSignalBlocker block(vscroll1_);
    vscroll1_->setValue(model_.VScroll1());
  }
  for (int i = 0; i < 3; ++i) {
    ShowBox(ctrl_chr_[i], model_.CtrlChr(i));
    lb_ctrl_[i]->setText(model_.CtrlChr(i).label);
  }
  // The third box and its label appear and vanish together; their contents are kept up to date
  // even while hidden.
  ctrl_chr_[2]->setVisible(model_.ThirdBoxVisible());
  lb_ctrl_[2]->setVisible(model_.ThirdBoxVisible());
  preview_->Sync();
  preview2_->Sync();
  const std::pair<QCheckBox*, bool> checks[] = {
      {check1_, model_.check1()}, {check2_, model_.check2()}, {check3_, model_.check3()}};
  for (const auto& [box, checked] : checks) {
    if (box->isChecked() != checked) {
      const QSignalBlocker block(box);
      box->setChecked(checked);
    }
  }
  // This state comes from the document's shared controls and not from the model.
  check3_->setEnabled(doc_.controls.check3_enabled);
  if (!option2_[model_.option2()]->isChecked()) {
    const QSignalBlocker block(option2_[model_.option2()]);
    option2_[model_.option2()]->setChecked(true);
  }
  // Compared first for the same reason as in ShowBox: the cursor must stay where the user is
  // typing.
  if (text2_->text() != model_.Text2()) {
    const QSignalBlocker block(text2_);
    text2_->setText(model_.Text2());
  }
}

// ---- handlers ----

void frmOptions::Option1_Click(int index) {
  model_.SelectOption1(index);
  SyncFromModel();
}

// Text1 and the scroll bar are not connected to each other. Each reports to the model, and
// SyncFromModel then brings the other into line with whatever the model holds.
void frmOptions::Text1_Change() {
  model_.SetText1(text1_->text());
  SyncFromModel();
}

void frmOptions::VScroll1_Change() {
  model_.SetVScroll1(vscroll1_->value());
  SyncFromModel();
}

void frmOptions::CtrlChr_Change(int index) {
  model_.SetCtrlChr(index, ctrl_chr_[index]->text());
  SyncFromModel();
}

// Connected to toggled, so it also runs when the box is changed by the keyboard or by code that
// does not block signals.
void frmOptions::Check1_Click() {
  model_.SetCheck1(check1_->isChecked());
  SyncFromModel();
}

void frmOptions::Check2_Click() {
  model_.SetCheck2(check2_->isChecked());
  SyncFromModel();
}

void frmOptions::Check3_Click() {
  model_.SetCheck3(check3_->isChecked());
  SyncFromModel();
}

void frmOptions::Command1_Click() { model_.Command1_Click(); }

void frmOptions::Option2_Click(int index) {
  model_.SelectOption2(index);
  SyncFromModel();
}

// Reached from eventFilter, also when the model itself asks for the focus through FocusText2. In
// an active window the focus event arrives during that call, so the model can be entered again
// before its first call has returned.
void frmOptions::Text2_GotFocus() {
  model_.Text2_GotFocus();
  SyncFromModel();
}

void frmOptions::Text2_Change() {
  model_.SetText2(text2_->text());
  SyncFromModel();
}

// Nothing is gathered from the controls here, because their handlers have already passed each
// change to the model. accept() does not go through closeEvent, so ClosedByCloseBox stays false.
void frmOptions::cmdOK_Click() { accept(); }

// ---- window events ----

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: the base class result is returned, so the edit still handles its
  // focus as usual.
  if (watched == text2_ && event->type() == QEvent::FocusIn) Text2_GotFocus();
  return QDialog::eventFilter(watched, event);
}

void frmOptions::closeEvent(QCloseEvent* event) {
  // Set before the base class ends the dialog, so that code reacting to the end already sees the
  // right answer from ClosedByCloseBox.
  closed_by_close_box_ = true;
  QDialog::closeEvent(event);
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
  // The dialog has no Cancel: Esc does nothing.
  if (event->key() == Qt::Key_Escape) {
    // Accepting the key also keeps it from travelling on to a parent. Other keys, such as Enter
    // for the default button, still reach QDialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmOptions::showEvent(QShowEvent* event) {
  // Read again on every showing, since the document's flag can change while the dialog is hidden
  // and no signal here reports it.
  check3_->setEnabled(doc_.controls.check3_enabled);
  QDialog::showEvent(event);
}
