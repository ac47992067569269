// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as PNG files: docs/icon-48.png and the desktop sizes under
// data/icons/hicolor/<n>x<n>/apps/lumidot.png. Usage: make_icons <source folder>.
#include <QDir>
#include <cstdio>

#include "dialogs/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons <source folder>\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  bool ok = DrawProgramIcon(48).save(root.filePath(QStringLiteral("docs/icon-48.png")));
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("data/icons/hicolor/%1x%1/apps").arg(size);
    ok = root.mkpath(folder) && ok;
    ok = DrawProgramIcon(size).save(root.filePath(folder + QStringLiteral("/lumidot.png"))) && ok;
  }
  if (!ok) std::fprintf(stderr, "make_icons: could not write every file\n");
  return ok ? 0 : 1;
}
