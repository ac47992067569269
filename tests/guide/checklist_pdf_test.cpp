// The printed checklist: one page per 20 entries after the first page, and every entry's
// name in its text as pdftotext reads it.
#include "guide/checklist_pdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "editing/modes.h"
#include "files/dialog_folder.h"
#include "guide/guide_fixture.h"

namespace {

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60'000) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PageCount(const QString& pdf) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString WithoutSpaces(QString s) {
  s.remove(QRegularExpression(QStringLiteral("\\s+")));
  return s;
}

class ChecklistPdfTest : public DocumentTest {
 protected:
  // Writes the checklist, checks its pages and that the names appear in list order.
  void Check(const GuideList& list, int pages) {
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_EQ(WriteChecklistPdf(path, list, {}), std::nullopt);
    EXPECT_EQ(PageCount(path), pages);
    const QString text =
        WithoutSpaces(RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    EXPECT_TRUE(text.contains(QStringLiteral("逐条输入清单")));
    qsizetype at = 0;
    for (int i = 0; i < list.Count(); ++i) {
      const QString name = WithoutSpaces(list.entries[static_cast<size_t>(i)].item);
      const qsizetype found = text.indexOf(name, at);
      ASSERT_GE(found, 0) << "entry " << i + 1 << " " << name.toStdString();
      at = found + name.size();
    }
  }
  QTemporaryDir dir;
};

TEST_F(ChecklistPdfTest, PictureListOfHundredEntries) {
  doc.ScreenMemory[129] = 16;   // an offset item
  doc.ScreenMemory[130] = 240;  // CONV 26
  doc.ScreenMemory[131] = 117;  // ²
  EXPECT_EQ(ChecklistPageCount(100), 6);
  Check(GuideListFor(doc), 6);
}

TEST_F(ChecklistPdfTest, TheFirstPageKeepsTheOffsetExampleOnOneLine) {
  const QString path = dir.filePath(QStringLiteral("list.pdf"));
  ASSERT_EQ(WriteChecklistPdf(path, GuideListFor(doc), {}), std::nullopt);
  const QString page = RunTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                QStringLiteral("1"), path, QStringLiteral("-")});
  const QRegularExpression example(QStringLiteral("\\+[ \u00A0]1"));
  bool found = false;
  for (const QString& line : page.split(QLatin1Char('\n')))
    found = found || example.match(line).hasMatch();
  EXPECT_TRUE(found) << page.toStdString();
}

TEST_F(ChecklistPdfTest, LetteringListsOfTwentyFourAndSeventyThreeEntries) {
  SelectModeButton(doc, 3);
  Check(GuideListFor(doc), 3);
  doc.TextGrid.At(0, 1) = 'H';
  doc.TextGrid.At(1, 1) = 'I';
  Check(GuideListFor(doc), 5);
}

struct StatusRecorder : DocumentObserver {
  void StatusMessage(const QString& text) override { texts.append(text); }
  QStringList texts;
};

TEST_F(ChecklistPdfTest, PrintAsksForTheFileAndReportsAFailedWrite) {
  // The dialog starts in the folder last used, not where the program lies.
  QTemporaryDir program;
  platform.program_folder = program.path();
  RememberFolderOf(dir.filePath(QStringLiteral("earlier.ldm")));
  StatusRecorder status;
  doc.observer = &status;

  const QString path = dir.filePath(QStringLiteral("print.pdf"));
  platform.save_answers.push_back(path);
  PrintChecklist(doc);
  ASSERT_EQ(platform.save_requests.size(), 1u);
  EXPECT_EQ(platform.save_requests[0].filters, QStringList{QStringLiteral("PDF 文件 (*.pdf)")});
  EXPECT_EQ(platform.save_requests[0].folder, dir.path());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(status.texts, QStringList{QStringLiteral("清单已保存：print.pdf")});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  EXPECT_EQ(PageCount(path), 6);

  platform.save_answers.push_back(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
  PrintChecklist(doc);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("保存失败!"));
  EXPECT_EQ(status.texts.size(), 1) << "a failed write is not reported as saved";

  PrintChecklist(doc);  // cancelled: nothing
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(status.texts.size(), 1);

  // The folder chosen in this dialog is where the next one starts.
  const QString other = dir.filePath(QStringLiteral("other"));
  ASSERT_TRUE(QDir().mkpath(other));
  platform.save_answers.push_back(QDir(other).filePath(QStringLiteral("again.pdf")));
  PrintChecklist(doc);
  platform.save_answers.push_back(std::nullopt);
  PrintChecklist(doc);
  ASSERT_EQ(platform.save_requests.size(), 5u);
  EXPECT_EQ(platform.save_requests[4].folder, other);
  for (const FileDialogRequest& request : platform.save_requests) {
    EXPECT_NE(request.folder, program.path());
  }
  doc.observer = nullptr;
}

}  // namespace
