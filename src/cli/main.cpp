// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli: the editor's conversions for scripts, without a window.
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/commands.h"

namespace {

// The decoders' own warnings ("Corrupt JPEG data ...") would add lines to the one line a
// failure prints; the command reports what went wrong itself.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "lumidot-cli: %s\n", message.toLocal8Bit().constData());
    std::abort();
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  qInstallMessageHandler(DropQtMessages);
  // The checklist lays out text, which needs the fonts of a GUI application; it never needs
  // a display, whatever platform the environment names.
  std::unique_ptr<QCoreApplication> app;
  if (argc > 1 && std::strcmp(argv[1], "guide") == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("lumidot-cli"));
  // Qt reads arguments as UTF-8; a file name in another encoding would silently name some
  // other, missing file.
  for (int i = 1; i < argc; ++i) {
    const QByteArray raw(argv[i]);
    if (QString::fromLocal8Bit(raw).toLocal8Bit() != raw) {
      return UsageError(QString(), QStringLiteral("argument %1 is not valid UTF-8 (%2); names "
                                                  "and texts must be UTF-8")
                                       .arg(i)
                                       .arg(QString::fromLocal8Bit(raw)));
    }
  }
  const QStringList words = QCoreApplication::arguments().mid(1);
  if (words.isEmpty()) return UsageError(QString(), QStringLiteral("no command given"));
  const QString command = words.first();
  const QStringList args = words.mid(1);
  if (command == QStringLiteral("keys")) return RunKeys(args);
  if (command == QStringLiteral("text")) return RunText(args);
  if (command == QStringLiteral("bmp")) return RunBmp(args);
  if (command == QStringLiteral("lookup")) return RunLookup(args);
  if (command == QStringLiteral("ldm")) return RunLdm(args);
  if (command == QStringLiteral("png")) return RunPng(args);
  if (command == QStringLiteral("guide")) return RunGuide(args);
  if (command == QStringLiteral("mistake")) return RunMistake(args);
  if (command == QStringLiteral("read")) return RunRead(args);
  if (command == QStringLiteral("-h") || command == QStringLiteral("--help") ||
      command == QStringLiteral("help")) {
    return PrintResult(MainUsage());
  }
  if (command == QStringLiteral("--version")) {
    return PrintResult(QStringLiteral("lumidot-cli %1\n").arg(QStringLiteral(LUMIDOT_VERSION)));
  }
  return UsageError(QString(), QStringLiteral("unknown command '%1'").arg(command));
}
