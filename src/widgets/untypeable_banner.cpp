// SPDX-License-Identifier: GPL-3.0-or-later
// The banner over the typing guide.
#include "widgets/untypeable_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "guide/untypeable_entries.h"

// Builds a warning row that starts hidden and is shown by ShowFor, which takes its wording from
// UntypeableBannerText. The fix button only passes its click on as FixRequested and leaves the
// banner up, while the start button hides the banner itself.
UntypeableBanner::UntypeableBanner(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("GuideBanner"));
  setFrameShape(QFrame::StyledPanel);
  setStyleSheet(QStringLiteral("#GuideBanner { background: rgb(255, 236, 200); }"));
  auto* row = new QHBoxLayout(this);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("GuideBannerText"));
  text_->setWordWrap(true);
  fix_ = new QPushButton(tr("修正图片"), this);
  fix_->setObjectName(QStringLiteral("GuideFix"));
  start_ = new QPushButton(tr("仍然开始"), this);
  start_->setObjectName(QStringLiteral("GuideStartAnyway"));
  row->addWidget(text_, 1);
  row->addWidget(fix_);
  row->addWidget(start_);
  connect(fix_, &QPushButton::clicked, this, &UntypeableBanner::FixRequested);
  connect(start_, &QPushButton::clicked, this, &QWidget::hide);
  hide();
}

QString UntypeableBanner::ShowFor(const GuideList& list) {
  const QString text = UntypeableBannerText(list);
  text_->setText(text);
  // A picture can be fixed here; lettering cells are retyped by the user.
  const bool picture = list.path == GuidePath::kPicture;
  fix_->setVisible(picture);
  start_->setVisible(picture);
  // An empty text means there is nothing to report and hides the banner. Any other text shows it,
  // even after 仍然开始 has hidden it.
  setVisible(!text.isEmpty());
  return text;
}
