// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli guide: the checklist of a memory file or a placed picture, as the editor's
// "打印清单" writes it, with no display.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "cli/cli_process.h"
#include "guide/guide_list.h"
#include "settings/settings.h"

namespace {

QString Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60'000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString WithoutSpaces(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

TEST(CliGuideTest, ChecklistOfAMemoryFileAndOfAPlacedPicture) {
  QTemporaryDir dir;
  MemoryImage memory{};
  memory[128] = 16;   // an offset item
  memory[140] = 160;  // sin(
  {
    QFile f(dir.filePath(QStringLiteral("pic.ldm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(memory.data()), kMemorySize);
  }
  QImage picture(8, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("pic.png"))));

  const struct {
    QStringList args;
    const char* first_entry;
  } runs[] = {
      {{dir.filePath(QStringLiteral("pic.ldm"))}, "∑x²  = [K15] + 1"},
      // Dot (65, 11) is bit 7 of byte 128 in the single-loop mode: 128 is "i", untypeable,
      // written from CONST 29 (code 122).
      {{dir.filePath(QStringLiteral("pic.png")), QStringLiteral("--mode"), QStringLiteral("single"),
        QStringLiteral("--at"), QStringLiteral("65,11")},
       "i  = [K29] + 6"},
      // The import options of the other commands: here the 8 x 2 picture fills the frame.
      {{dir.filePath(QStringLiteral("pic.png")), QStringLiteral("--fit"), QStringLiteral("area"),
        QStringLiteral("--dither"), QStringLiteral("atkinson")},
       ""},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.args.join(QLatin1Char(' ')).toStdString());
    const QString out = dir.filePath(QStringLiteral("list.pdf"));
    QFile::remove(out);
    const CliRun run = RunCli(QStringList{QStringLiteral("guide")} + r.args +
                              QStringList{QStringLiteral("--short"), QStringLiteral("-o"), out});
    ASSERT_EQ(run.exit_code, 0) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(Tool(QStringLiteral("pdfinfo"), {out})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+11\\n"))));
    const QString text =
        WithoutSpaces(Tool(QStringLiteral("pdftotext"), {out, QStringLiteral("-")}));
    EXPECT_TRUE(text.contains(WithoutSpaces(QString::fromUtf8(r.first_entry))));
    EXPECT_EQ(text.count(QStringLiteral("请核对屏幕")), 10);
    EXPECT_TRUE(text.contains(QStringLiteral("第10条后")));
  }
}

}  // namespace
