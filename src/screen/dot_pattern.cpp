// The pattern rules and captions.
#include "screen/dot_pattern.h"

bool PatternSetsDot(DotPattern pattern, int X, int Y) {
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
      return y % 2 == 0 && x % 4 == (y % 4 == 0 ? 0 : 2);
    case DotPattern::kHorizontal:
      return y % 2 == 0;
    case DotPattern::kVertical:
      return x % 2 == 0;
    case DotPattern::kDiagonal:
      return ((x - y) % 4 + 4) % 4 == 0;
    case DotPattern::kAntiDiagonal:
      return (x + y) % 4 == 0;
  }
  return true;
}

QString PatternCaption(DotPattern pattern) {
  switch (pattern) {
    case DotPattern::kSolid:
      return QStringLiteral("实心");
    case DotPattern::kChecker:
      return QStringLiteral("50% 棋盘格");
    case DotPattern::kQuarter:
      return QStringLiteral("25% 网点");
    case DotPattern::kEighth:
      return QStringLiteral("12.5% 网点");
    case DotPattern::kHorizontal:
      return QStringLiteral("横线");
    case DotPattern::kVertical:
      return QStringLiteral("竖线");
    case DotPattern::kDiagonal:
      return QStringLiteral("斜线 ╲");
    case DotPattern::kAntiDiagonal:
      return QStringLiteral("斜线 ╱");
  }
  return QString();
}
