// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern rules and captions.
#include "screen/dot_pattern.h"

#include <QCoreApplication>

bool PatternSetsDot(DotPattern pattern, int X, int Y) {
  // Counting from 0 here makes dot (1, 1) set in every pattern.
  const int x = X - 1;
  const int y = Y - 1;
  switch (pattern) {
    case DotPattern::kSolid:
      return true;
    case DotPattern::kChecker:
      return (x + y) % 2 == 0;
    case DotPattern::kQuarter:
      return x % 2 == 0 && y % 2 == 0;
    case DotPattern::kEighth:
      // On rows y = 0, 4, 8 this sets x = 0, 4, 8, and on rows y = 2, 6, 10 it sets x = 2, 6, 10;
      // odd rows stay empty.
      return y % 2 == 0 && x % 4 == (y % 4 == 0 ? 0 : 2);
    case DotPattern::kHorizontal:
      return y % 2 == 0;
    case DotPattern::kVertical:
      return x % 2 == 0;
    case DotPattern::kDiagonal:
      // x - y can be negative and the C++ remainder keeps the sign, so adding 4 folds it into 0 to
      // 3: x = 0, y = 3 gives -3, then 1, and the dot stays unset.
      return ((x - y) % 4 + 4) % 4 == 0;
    case DotPattern::kAntiDiagonal:
      return (x + y) % 4 == 0;
  }
  // Reached only by a value outside the enumerators, which counts as solid.
  return true;
}

QString PatternCaption(DotPattern pattern) {
  switch (pattern) {
    case DotPattern::kSolid:
      return QCoreApplication::translate("DotPattern", "实心");
    case DotPattern::kChecker:
      return QCoreApplication::translate("DotPattern", "50% 棋盘格");
    case DotPattern::kQuarter:
      return QCoreApplication::translate("DotPattern", "25% 网点");
    case DotPattern::kEighth:
      return QCoreApplication::translate("DotPattern", "12.5% 网点");
    case DotPattern::kHorizontal:
      return QCoreApplication::translate("DotPattern", "横线");
    case DotPattern::kVertical:
      return QCoreApplication::translate("DotPattern", "竖线");
    case DotPattern::kDiagonal:
      return QCoreApplication::translate("DotPattern", "斜线 ╲");
    case DotPattern::kAntiDiagonal:
      return QCoreApplication::translate("DotPattern", "斜线 ╱");
  }
  return QString();
}
