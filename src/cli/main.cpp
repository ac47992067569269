// lumidot-cli: the editor's conversions for scripts, without a window.
#include <QCoreApplication>
#include <cstdio>

#include "cli/commands.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("lumidot-cli"));
  const QStringList words = QCoreApplication::arguments().mid(1);
  if (words.isEmpty()) return UsageError(QString(), QStringLiteral("no command given"));
  const QString command = words.first();
  const QStringList args = words.mid(1);
  if (command == QStringLiteral("keys")) return RunKeys(args);
  if (command == QStringLiteral("text")) return RunText(args);
  if (command == QStringLiteral("bmp")) return RunBmp(args);
  if (command == QStringLiteral("lookup")) return RunLookup(args);
  if (command == QStringLiteral("-h") || command == QStringLiteral("--help") ||
      command == QStringLiteral("help")) {
    std::fputs(MainUsage().toUtf8().constData(), stdout);
    return kExitOk;
  }
  if (command == QStringLiteral("--version")) {
    std::printf("lumidot-cli %s\n", LUMIDOT_VERSION);
    return kExitOk;
  }
  return UsageError(QString(), QStringLiteral("unknown command '%1'").arg(command));
}
