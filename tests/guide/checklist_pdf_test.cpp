// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "guide/checkpoint.h"
#include "guide/guide_fixture.h"

namespace {

// Runs an external program and waits up to 60 seconds for it. A program that does not start, does
// not finish or exits with a nonzero code adds a test failure but does not stop the test: the
// caller goes on with an empty string.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // The order matters: the exit code says something only once waitForFinished has returned true.
  if (!p.waitForFinished(60'000) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line. Without such a line, also after a failed run, it
// gives -1, which equals no expected count.
int PageCount(const QString& pdf) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// pdftotext places spaces and line breaks by the layout of the page. Taking them out of both the
// text and the expected names lets a name that wraps in its cell still match.
QString WithoutSpaces(QString s) {
  s.remove(QRegularExpression(QStringLiteral("\\s+")));
  return s;
}

// Each test gets its own document and its own temporary folder, so files written by one test are
// never seen by another.
class ChecklistPdfTest : public DocumentTest {
 protected:
  // Writes the checklist, checks its pages and that the names appear in list order.
  void Check(const GuideList& list, int pages) {
    // The name is fixed, so a second call within one test writes over the first list.
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    ASSERT_EQ(WriteChecklistPdf(path, list, {}), std::nullopt);
    EXPECT_EQ(PageCount(path), pages);
    const QString text =
        WithoutSpaces(RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
    EXPECT_TRUE(text.contains(QStringLiteral("逐条输入清单")));
    // The search for each name starts behind the previous match. This proves the order, and it
    // makes equal names each need an occurrence of their own.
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
  // The first page holds no rows and every further page holds ten, so 100 entries need 1 + 100 /
  // 10 = 11 pages.
  EXPECT_EQ(ChecklistPageCount(100), 11);
  Check(GuideListFor(doc), 11);
}

TEST_F(ChecklistPdfTest, TheFirstPageNamesTheEntriesWithoutKeys) {
  // Entry n stands for byte 127 + n of the memory: 139 - 127 = 12 here and 164 - 127 = 37 below.
  // Neither value can be typed.
  doc.ScreenMemory[139] = 0xFF;  // entry 12
  doc.ScreenMemory[164] = 0x55;  // entry 37
  const QString path = dir.filePath(QStringLiteral("list.pdf"));
  ASSERT_EQ(WriteChecklistPdf(path, GuideListFor(doc), {}), std::nullopt);
  // "-l 1" ends the text at page 1, so the notice has to stand there and not merely somewhere in
  // the list.
  const QString first =
      WithoutSpaces(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"),
                                                          path, QStringLiteral("-")}));
  EXPECT_TRUE(first.contains(QStringLiteral("第12、37条无法输入"))) << first.toStdString();
  // A typeable list says nothing of it.
  doc.ScreenMemory[139] = doc.ScreenMemory[164] = 0;
  ASSERT_EQ(WriteChecklistPdf(path, GuideListFor(doc), {}), std::nullopt);
  // The whole document is read this time, as the notice must be on no page. If the tool failed,
  // the empty text would pass here, but RunTool has then already failed the test.
  EXPECT_FALSE(WithoutSpaces(RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}))
                   .contains(QStringLiteral("无法输入")));
}

TEST_F(ChecklistPdfTest, TheKeyCapsSitInTheRowsOfTheirEntries) {
  const QString path = dir.filePath(QStringLiteral("list.pdf"));
  ASSERT_EQ(WriteChecklistPdf(path, GuideListFor(doc), {}), std::nullopt);
  // Page 2 at 50 dpi, gray. Its rows are 9.5 mm high from 20 mm down; the key caps stand
  // from 94 mm across.
  const QString stem = dir.filePath(QStringLiteral("page"));
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
           QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
           QStringLiteral("-singlefile"), QStringLiteral("-png"), path, stem});
  // With -singlefile pdftoppm adds no page number to the stem, so the name is known without the
  // page count.
  const QImage page(stem + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  const double px_per_mm = 50 / 25.4;
  // Dark pixels (not the light shading of every other row) of the caps' column between
  // y0 and y1 mm.
  auto ink = [&](double y0, double y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * px_per_mm) + 1; y < static_cast<int>(y1 * px_per_mm); ++y)
      for (int x = static_cast<int>(96 * px_per_mm); x < static_cast<int>(150 * px_per_mm); ++x)
        n += qGray(page.pixel(x, y)) < 160;
    return n;
  };
  EXPECT_EQ(ink(12, 20), 0) << "nothing above the first row";
  for (int row = 0; row < 10; ++row) {
    EXPECT_GT(ink(20 + 9.5 * row, 29.5 + 9.5 * row), 0) << "row " << row + 1;
  }
}

TEST_F(ChecklistPdfTest, EveryBlockOfTenHasACheckValueBesideItsCheckpoint) {
  // Entry n types 9 + n: entries 1 to 10 write 10 to 19, 2 + 3 + 2 + 3 + 3 + 4 + 1 + 2 + 2 +
  // 3 = 25 dots; 21 to 30 write 30 to 39, 29 dots; 91 to 100 write 100 to 109, 41 dots;
  // 51 to 60 write 60, 61, the control characters 104, 152, 104, and 65 to 69, 30 dots.
  for (int i = 0; i < kInputBlockSize; ++i)
    doc.ScreenMemory[128 + i] = static_cast<uint8_t>(10 + i);
  const GuideList list = GuideListFor(doc);
  // `after` is an entry anywhere in its block: the last one (10, 30, 100) or one inside (53). The
  // block of 51 to 60 shows that the control characters are counted and not the bytes stored in
  // their place: 62, 63 and 64 have 12 dots against 9, which would give 33 instead of 30.
  const struct {
    int after, first, last, value;
  } blocks[] = {{10, 1, 10, 25}, {30, 21, 30, 29}, {53, 51, 60, 30}, {100, 91, 100, 41}};
  for (const auto& b : blocks) {
    const EntryBlock block = BlockOfEntry(list, b.after);
    EXPECT_EQ(block.first, b.first) << b.after;
    EXPECT_EQ(block.last, b.last) << b.after;
    EXPECT_EQ(BlockCheckValue(list, block.first, block.last), b.value) << b.after;
  }
  const QString path = dir.filePath(QStringLiteral("list.pdf"));
  ASSERT_EQ(WriteChecklistPdf(path, list, {}), std::nullopt);
  const QString text =
      WithoutSpaces(RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
  // With the spaces gone, the value and the range of its block must follow each other directly,
  // which ties each value to its own block.
  EXPECT_TRUE(text.contains(QStringLiteral("检查值25第1–10条"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("检查值29第21–30条")));
  EXPECT_TRUE(text.contains(QStringLiteral("检查值41第91–100条")));

  // The lettering page's blank cells have no dots.
  SelectModeButton(doc, 3);
  // The list has to be built again, since the one above was made before the mode changed.
  const GuideList page = GuideListFor(doc);
  EXPECT_EQ(BlockCheckValue(page, 1, 10), 0);
  EXPECT_EQ(BlockOfEntry(page, 24).first, 21);
  // The last block is cut at the end of the list: with 24 entries it is 21 to 24, not 21 to 30.
  EXPECT_EQ(BlockOfEntry(page, 24).last, 24);
}

TEST_F(ChecklistPdfTest, TheFirstPageKeepsTheOffsetExampleOnOneLine) {
  const QString path = dir.filePath(QStringLiteral("list.pdf"));
  ASSERT_EQ(WriteChecklistPdf(path, GuideListFor(doc), {}), std::nullopt);
  // The text keeps its line breaks here, because WithoutSpaces would hide the very break this test
  // looks for.
  const QString page = RunTool(QStringLiteral("pdftotext"),
                               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                QStringLiteral("1"), path, QStringLiteral("-")});
  // Accepts a plain or a no-break space between the sign and the digit.
  const QRegularExpression example(QStringLiteral("\\+[ \u00A0]1"));
  bool found = false;
  for (const QString& line : page.split(QLatin1Char('\n')))
    found = found || example.match(line).hasMatch();
  EXPECT_TRUE(found) << page.toStdString();
}

TEST_F(ChecklistPdfTest, LetteringListsOfTwentyFourAndSeventyThreeEntries) {
  SelectModeButton(doc, 3);
  // A started block of ten takes a full page: 24 entries give 1 + 3 pages, and the 73 entries
  // below give 1 + 8.
  Check(GuideListFor(doc), 4);
  doc.TextGrid.At(0, 1) = 'H';
  doc.TextGrid.At(1, 1) = 'I';
  Check(GuideListFor(doc), 9);
}

// Keeps every status text in order, so an unchanged count shows that nothing was reported.
struct StatusRecorder : DocumentObserver {
  void StatusMessage(const QString& text) override { texts.append(text); }
  QStringList texts;
};

TEST_F(ChecklistPdfTest, PrintAsksForTheFileAndReportsAFailedWrite) {
  // The dialog starts in the folder last used, not where the program lies.
  QTemporaryDir program;
  platform.program_folder = program.path();
  // Only the folder of this name matters; the file itself is never created.
  RememberFolderOf(dir.filePath(QStringLiteral("earlier.ldm")));
  StatusRecorder status;
  doc.observer = &status;

  const QString path = dir.filePath(QStringLiteral("print.pdf"));
  // Each queued answer serves one save dialog. The requests, messages and status texts add up over
  // the whole test, so the counts below are running totals.
  platform.save_answers.push_back(path);
  PrintChecklist(doc);
  ASSERT_EQ(platform.save_requests.size(), 1u);
  EXPECT_EQ(platform.save_requests[0].filters, QStringList{QStringLiteral("PDF 文件 (*.pdf)")});
  EXPECT_EQ(platform.save_requests[0].folder, dir.path());
  EXPECT_EQ(platform.save_requests[0].file_name, QStringLiteral("清单.pdf")) << "no picture name";
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(status.texts, QStringList{QStringLiteral("清单已保存：print.pdf")});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  EXPECT_EQ(PageCount(path), 11);

  // The folder does not exist, so the file cannot be opened for writing.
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
  // The folder must exist, or this write would fail like the one above.
  ASSERT_TRUE(QDir().mkpath(other));
  platform.save_answers.push_back(QDir(other).filePath(QStringLiteral("again.pdf")));
  PrintChecklist(doc);
  platform.save_answers.push_back(std::nullopt);
  PrintChecklist(doc);
  // Five calls so far: saved, failed, cancelled, saved in the other folder, cancelled. Index 4 is
  // the dialog opened after the folder changed.
  ASSERT_EQ(platform.save_requests.size(), 5u);
  EXPECT_EQ(platform.save_requests[4].folder, other);
  for (const FileDialogRequest& request : platform.save_requests) {
    EXPECT_NE(request.folder, program.path());
  }
  // A picture opened from a file offers its name.
  doc.CurrentFile = dir.filePath(QStringLiteral("cat.face.ldm"));
  platform.save_answers.push_back(std::nullopt);
  PrintChecklist(doc);
  // Only the last suffix is replaced; the dot inside the name stays.
  EXPECT_EQ(platform.save_requests.back().file_name, QStringLiteral("cat.face.pdf"));
  // The recorder is a local of this test and the document outlives it, so the pointer is cleared
  // before the recorder goes away.
  doc.observer = nullptr;
}

}  // namespace
