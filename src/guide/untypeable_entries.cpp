// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and naming the entries without keys.
#include "guide/untypeable_entries.h"

#include <QCoreApplication>
#include <QStringList>
#include <map>

#include "lettering/char_table.h"

namespace {

// Finds the entries of a list that have no keys and words a banner about them.
// UntypeableEntryNumbers collects their 1-based numbers through EntryTypeable, and
// UntypeableBannerText names up to kNamed of them, with the total when there are more. For a
// lettering list it adds the cells concerned, grouped by row.
constexpr int kNamed = 10;

QString JoinNumbers(const std::vector<int>& numbers, int limit) {
  QStringList parts;
  for (size_t i = 0; i < numbers.size() && static_cast<int>(i) < limit; ++i) {
    parts << QString::number(numbers[i]);
  }
  return parts.join(
      QCoreApplication::translate("UntypeableEntries", "、", "between the numbers of a list"));
}

}  // namespace

bool EntryTypeable(const GuideEntry& entry) {
  // A negative code stands for no table character, so such an entry passes without the table being
  // asked.
  return entry.code < 0 || TheCharTable().Typeable(entry.code);
}

std::vector<int> UntypeableEntryNumbers(const GuideList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i) {
    if (!EntryTypeable(list.entries[static_cast<size_t>(i)])) out.push_back(i + 1);
  }
  return out;
}

QString UntypeableBannerText(const GuideList& list) {
  const std::vector<int> numbers = UntypeableEntryNumbers(list);
  // An empty string tells the caller that every entry can be typed.
  if (numbers.empty()) return QString();
  const int count = static_cast<int>(numbers.size());
  // Ten numbers are all listed; with 12, the first ten are followed by the total.
  QString text =
      count <= kNamed
          ? QCoreApplication::translate("UntypeableEntries", "第 %1 条无法输入", nullptr, count)
                .arg(JoinNumbers(numbers, kNamed))
          : QCoreApplication::translate("UntypeableEntries", "第 %1 条等共 %2 条无法输入")
                .arg(JoinNumbers(numbers, kNamed))
                .arg(count);
  if (list.path != GuidePath::kLettering) return text;
  // The cells behind them, row by row.
  std::map<int, std::vector<int>> cells;
  // Goes through all the numbers, also those past the first ten. Rows and columns count from 0 and
  // are shown from 1, an entry with a negative row has no cell, and the map keeps the rows
  // ascending.
  for (const int n : numbers) {
    const GuideEntry& e = list.entries[static_cast<size_t>(n - 1)];
    if (e.row >= 0) cells[e.row + 1].push_back(e.col + 1);
  }
  QStringList rows;
  for (const auto& [row, cols] : cells) {
    const int count = static_cast<int>(cols.size());
    rows << QCoreApplication::translate("UntypeableEntries", "第 %1 行第 %2 格", nullptr, count)
                .arg(row)
                .arg(JoinNumbers(cols, kNamed + 6));
  }
  return text + QCoreApplication::translate("UntypeableEntries", "，请改用可输入的字符：") +
         rows.join(QCoreApplication::translate("UntypeableEntries", "；", "between the rows"));
}
