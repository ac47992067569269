// SPDX-License-Identifier: GPL-3.0-or-later
// About box layout (positions from twips at 15 per pixel) and its handlers. Any way of
// ending the box (确定, Esc, the close box) destroys it.
#include "widgets/frm_about.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "dialogs/about_text.h"
#include "dialogs/help_document.h"
#include "dialogs/program_icon.h"
#include "dialogs/speed_test.h"
#include "widgets/form_layout.h"

using form_layout::kTwipsPerPixel;
using form_layout::Twips;

frmAbout::frmAbout(Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);

  pic_icon_ = new QLabel(this);
  pic_icon_->setObjectName(QStringLiteral("picIcon"));
  pic_icon_->setPixmap(QPixmap::fromImage(DrawProgramIcon(48)));
  pic_icon_->setGeometry(Twips(120, 240, 720, 720));
  pic_icon_->installEventFilter(this);

  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);

  lbl_title_ = new QLabel(this);
  lbl_title_->setObjectName(QStringLiteral("lblTitle"));
  lbl_title_->setGeometry(Twips(1080, 120, 1005, 360));
  QFont title_font(QStringLiteral("Trebuchet MS"));
  title_font.setPointSizeF(12);
  lbl_title_->setFont(title_font);
  lbl_title_->setPalette(black);

  lbl_version_ = new QLabel(this);
  lbl_version_->setObjectName(QStringLiteral("lblVersion"));
  lbl_version_->setGeometry(Twips(2280, 210, 1365, 225));

  lbl_desc_ = new QLabel(this);
  lbl_desc_->setObjectName(QStringLiteral("lblDesc"));
  lbl_desc_->setGeometry(Twips(1080, 600, 2565, 1530));
  lbl_desc_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbl_desc_->setPalette(black);

  auto* ok = new QPushButton(tr("确定"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setGeometry(Twips(720, 2280, 1080, 375));
  ok->setDefault(true);
  auto* help = new QPushButton(tr("帮助"), this);
  help->setObjectName(QStringLiteral("cHelp"));
  help->setGeometry(Twips(2160, 2280, 1080, 375));
  help->setAutoDefault(false);

  Form_Load();
  // The description was laid out for a smaller system font: when its lines need more
  // height, the label grows and the buttons and the box move down with it.
  const int extra = std::max(0, lbl_desc_->sizeHint().height() - lbl_desc_->height());
  lbl_desc_->resize(lbl_desc_->width(), lbl_desc_->height() + extra);
  ok->move(ok->x(), ok->y() + extra);
  help->move(help->x(), help->y() + extra);
  // The licence, on a line of its own below the buttons, so the description keeps its lines.
  auto* licence =
      new QLabel(tr("自由软件，按 GNU GPL 第 3 版或更高版本发布（GPL-3.0-or-later）。"), this);
  licence->setObjectName(QStringLiteral("lblLicence"));
  licence->setWordWrap(true);
  licence->setPalette(black);
  const int licence_top = 2805 / kTwipsPerPixel + extra;
  const int licence_width = 3630 / kTwipsPerPixel;
  const int licence_height = licence->heightForWidth(licence_width);
  licence->setGeometry(120 / kTwipsPerPixel, licence_top, licence_width, licence_height);
  setFixedSize(3870 / kTwipsPerPixel, licence_top + licence_height + 120 / kTwipsPerPixel);

  connect(ok, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
  connect(help, &QPushButton::clicked, this, &frmAbout::cHelp_Click);
  // Esc and the close box end the dialog too; whichever way it ends, it goes.
  connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

void frmAbout::Form_Load() {
  setWindowTitle(AboutCaption());
  lbl_version_->setText(VersionText());
  lbl_title_->setText(kProgramTitle);
  lbl_desc_->setText(DescriptionLines().join(QLatin1Char('\n')));
}

void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cHelp_Click() { OpenHelp(doc_.platform); }

void frmAbout::picIcon_Click() {
  // The test lets events run; the box may be gone when it ends.
  QPointer<frmAbout> self(this);
  hide();
  SpeedTest(doc_);
  if (!self) return;
  self->deleteLater();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pic_icon_ && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        pic_icon_->rect().contains(mouse->position().toPoint())) {
      // Run from the event loop, not inside the mouse event: the test processes events.
      QMetaObject::invokeMethod(this, &frmAbout::picIcon_Click, Qt::QueuedConnection);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
