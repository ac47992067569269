// SPDX-License-Identifier: GPL-3.0-or-later
// Slip names and report lines.
#include "guide/slip_text.h"

#include <QCoreApplication>
#include <QStringList>

#include "guide/dot_entry.h"

// Turns slips, keyings and comparisons into text. SlipWords and SlipCaption word the same four
// kinds, one in fixed English and one through translation; KeysText feeds EntryLine, which
// supplies the entry lines of both reports. SeenReport must get a comparison made for the same
// list, because it looks the entry numbers up there, while DotReport finds its entries from the
// dots.
QString SlipWords(const Slip& slip) {
  switch (slip.kind) {
    case SlipKind::kSkipped:
      return QStringLiteral("skipped %1").arg(slip.entry);
    case SlipKind::kDoubled:
      return QStringLiteral("doubled %1").arg(slip.entry);
    case SlipKind::kSwapped:
      return QStringLiteral("swapped %1 %2").arg(slip.entry).arg(slip.entry + 1);
    // Leaves the switch for the return below it. With no default label, a compiler can warn when a
    // new kind is not handled.
    case SlipKind::kWrong:
      break;
  }
  return QStringLiteral("wrong %1").arg(slip.entry);
}

QString SlipCaption(const Slip& slip) {
  switch (slip.kind) {
    case SlipKind::kSkipped:
      return QCoreApplication::translate("SlipText", "第 %1 条漏输").arg(slip.entry);
    case SlipKind::kDoubled:
      return QCoreApplication::translate("SlipText", "第 %1 条输了两次").arg(slip.entry);
    case SlipKind::kSwapped:
      return QCoreApplication::translate("SlipText", "第 %1、%2 条颠倒")
          .arg(slip.entry)
          .arg(slip.entry + 1);
    case SlipKind::kWrong:
      break;
  }
  return QCoreApplication::translate("SlipText", "第 %1 条输错").arg(slip.entry);
}

QString KeysText(const EntryKeying& keying) {
  if (!keying.Typeable()) return QStringLiteral("-");
  QStringList labels;
  for (const KeyCap& cap : keying.caps) labels.append(cap.label);
  QString text = labels.join(QLatin1Char(' '));
  // Caps SHIFT and 1 followed by "+ 2" read "[SHIFT 1] + 2".
  if (keying.bracketed) text = QLatin1Char('[') + text + QStringLiteral("] ") + keying.after;
  return text;
}

QString EntryLine(const GuideList& list, int entry) {
  // Numbers start at 1 and the vector at 0, so `entry` must lie in 1 to Count(); nothing is
  // checked here.
  const GuideEntry& e = list.entries[static_cast<size_t>(entry - 1)];
  // Item and keys are filled in by one call, so a percent sign with a digit inside an item is not
  // taken for the marker of the keys.
  return QStringLiteral("%1\t%2\t%3").arg(entry).arg(e.item, KeysText(e.keying));
}

QString SeenReport(const GuideList& list, const SeenComparison& comparison, int typed) {
  QString out;
  if (comparison.Same()) {
    return QStringLiteral("the screen is as expected after entry %1: no entry differs\n")
        .arg(typed);
  }
  out += QStringLiteral("differing entries: %1 (%2 dots)\n")
             .arg(comparison.differing_entries.size())
             .arg(comparison.differing_dots);
  for (const int entry : comparison.differing_entries)
    out += EntryLine(list, entry) + QLatin1Char('\n');
  // A lettering comparison has no ranked slips, so Best() would be empty as well; returning here
  // gives the real reason instead of saying that no slip fits.
  if (list.path == GuidePath::kLettering) {
    out += QStringLiteral("no slip proposed: slips are looked for in picture lists only\n");
    return out;
  }
  // Also empty when the nearest slip leaves as many differing dots as no slip at all.
  const std::optional<RankedSlip> best = comparison.Best();
  if (!best) {
    out += QStringLiteral(
        "no single skipped, doubled, swapped or wrong entry explains the "
        "difference\n");
    return out;
  }
  out += SlipWords(best->slip) + QLatin1Char('\n');
  if (best->dots > 0) {
    out += QStringLiteral(
               "no slip explains the screen exactly: %1 dots still differ from that "
               "slip's screen\n")
               .arg(best->dots);
  }
  return out;
}

QString DotReport(const GuideList& list, const std::vector<ScreenDot>& dots) {
  QString out;
  for (const ScreenDot& dot : dots) {
    out += QStringLiteral("%1,%2\t").arg(dot.X).arg(dot.Y);
    const int entry = EntryOfDot(list, dot.X, dot.Y);
    // An entry of 0 must not reach EntryLine, which would index before the first entry.
    out += entry > 0 ? EntryLine(list, entry) : QStringLiteral("no entry writes this dot");
    out += QLatin1Char('\n');
  }
  return out;
}
