// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out the help document's HTML source (with its pictures) on A4 pages and writes it
// as a PDF. Usage: make_help_pdf <help.html> <output.pdf>.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
  // Needs fonts, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_help_pdf <help.html> <output.pdf>\n");
    return 2;
  }
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_help_pdf: cannot read %s\n", argv[1]);
    return 1;
  }

  QString html = QString::fromUtf8(file.readAll());
  // A line break inside Chinese text is not a space: join the lines.
  const QString cjk = QStringLiteral("[\\x{2E80}-\\x{9FFF}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]");
  html.replace(QRegularExpression(QStringLiteral("(?<=%1)[ \\t]*\\n\\s*(?=%1)").arg(cjk)),
               QString());
  QTextDocument document;
  // A Chinese document is set in a Chinese face; any other in a Latin one, whose quotation
  // marks are not full width (Chinese characters in it still come from the Chinese face).
  const bool chinese = html.contains(QLatin1String("<html lang=\"zh"));
  QFont font(chinese ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(10.5);
  document.setDefaultFont(font);
  // The pictures are loaded here, beside the source, so that a missing one stops the build.
  const QDir folder = QFileInfo(source).absoluteDir();
  const QRegularExpression image_source(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""));
  for (auto it = image_source.globalMatch(html); it.hasNext();) {
    const QString name = it.next().captured(1);
    const QImage image(folder.filePath(name));
    if (image.isNull()) {
      std::fprintf(stderr, "make_help_pdf: cannot read picture %s\n", qPrintable(name));
      return 1;
    }
    document.addResource(QTextDocument::ImageResource, QUrl(name), image);
  }
  document.setHtml(html);

  QPdfWriter writer(output);
  writer.setTitle(QStringLiteral("Lumidot 使用说明"));
  writer.setCreator(QStringLiteral("Lumidot"));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
  document.print(&writer);
  if (!QFileInfo(output).isFile() || QFileInfo(output).size() == 0) {
    std::fprintf(stderr, "make_help_pdf: nothing written to %s\n", argv[2]);
    return 1;
  }
  return 0;
}
