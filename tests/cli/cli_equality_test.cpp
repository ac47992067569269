// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli gives the editor's bytes: each command's output set against the same input run
// through the editor's commands on a fake platform (and, once each, through the real main
// window), for memory files, pictures, lettering, bitmaps and the lookup.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/main_window.h"
#include "cli/cli_process.h"
#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "editing/typing.h"
#include "files/bitmap_export.h"
#include "files/key_files.h"
#include "files/memory_file.h"
#include "files/picture_import.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"
#include "lettering/char_table.h"
#include "lettering/lookup.h"
#include "support/fake_platform.h"
#include "widgets/canvas_view.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The editor's side: a started-up document on the fake platform, driven by the commands
// behind the window's buttons and menu items.
struct Editor {
  explicit Editor(bool key_font_installed) : doc(settings, platform) {
    if (key_font_installed) platform.installed_fonts = {QStringLiteral("ES03")};
    StartUp(doc);
  }
  void Open(const QString& path) {
    platform.open_answers.push_back(path);
    OpenMemoryFile(doc);
  }
  void ImportAt(const QString& path, int X, int Y) {
    platform.open_answers.push_back(path);
    ImportPicture(doc);
    platform.tick += 1000;
    ScreenMouseUp(doc, kLeftButton, 4.0 * X - 2.0, 4.0 * Y - 2.0);
  }
  QString Generate() {
    GenerateKeys(doc);
    return doc.Text2.text;
  }
  QByteArray ExportText(const QString& path) {
    platform.save_answers.push_back(path);
    ExportKeysText(doc);
    return ReadAll(path);
  }
  QByteArray ExportBmp(const QString& path) {
    platform.save_answers.push_back(path);
    ExportBitmap(doc);
    return ReadAll(path);
  }

  Settings settings;
  FakePlatform platform;
  Document doc;
};

class CliEqualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteAll(Path("ones.ldm"), QByteArray(kMemorySize, '\xFF')));
    QByteArray dump(1000, '\0');
    for (int i = 0; i < dump.size(); ++i) dump[i] = static_cast<char>((i * 37 + 11) % 256);
    ASSERT_TRUE(WriteAll(Path("dump.dmp"), dump));
    // Only codes with keys, so that key-font output is allowed.
    QByteArray typeable;
    for (int code = 1; typeable.size() < kMemorySize; code = code % 255 + 1) {
      if (TheCharTable().Typeable(code)) typeable.append(static_cast<char>(code));
    }
    ASSERT_TRUE(WriteAll(Path("typeable.ldm"), typeable));
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        picture.setPixel(x, y,
                         (x * x + 3 * y * x + y) % 7 < 3 ? qRgb(0, 0, 0) : qRgb(250, 250, 250));
      }
    }
    ASSERT_TRUE(picture.save(Path("picture.png")));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir;
};

struct KeysCase {
  const char* name;
  const char* file;
  QStringList options;  // after "keys FILE"
  int mode_button;
  bool key_font;
  std::function<void(Settings&)> dialog;  // what the settings dialog sets
  int at_x = 0;                           // a picture placed at (at_x, at_y) when non-zero
  int at_y = 0;
};

TEST_F(CliEqualityTest, KeysGivesTheEditorsListAndTextExport) {
  const auto none = [](Settings&) {};
  const KeysCase cases[] = {
      {"defaults", "ones.ldm", {}, 0, false, none},
      {"single loop",
       "ones.ldm",
       {QStringLiteral("--mode"), QStringLiteral("single")},
       1,
       false,
       none},
      {"a dump with fill and three control characters",
       "dump.dmp",
       {QStringLiteral("--fill"), QStringLiteral("65"), QStringLiteral("--ctrl=1,2,3")},
       0,
       false,
       [](Settings& s) {
         s.FillChar = 65;
         s.CtrlChars = {1, 2, 3};
       }},
      {"two control characters, short names, comma separator",
       "dump.dmp",
       {QStringLiteral("--ctrl"), QStringLiteral("7,8"), QStringLiteral("--short"),
        QStringLiteral("--sep"), QStringLiteral(", "), QStringLiteral("--mode"),
        QStringLiteral("single")},
       1,
       false,
       [](Settings& s) {
         s.CtrlChars[0] = 7;
         s.CtrlChars[1] = 8;
         s.UseThirdCtrlChar = false;
         s.ShortConstConv = true;
         s.KeySeparator = QStringLiteral(", ");
       }},
      {"escaped separator",
       "dump.dmp",
       {QStringLiteral("--sep"), QStringLiteral("\\t|\\r\\n\\\\")},
       0,
       false,
       [](Settings& s) { s.KeySeparator = QStringLiteral("\t|\r\n\\"); }},
      {"key font", "typeable.ldm", {QStringLiteral("--key-font")}, 0, true, none},
      {"key font refused: untypeable bytes",
       "dump.dmp",
       {QStringLiteral("--key-font")},
       0,
       true,
       none},
      {"picture in the frame",
       "picture.png",
       {QStringLiteral("--at"), QStringLiteral("65,7")},
       0,
       false,
       none,
       65,
       7},
      {"picture in the single loop, cut at the edges",
       "picture.png",
       {QStringLiteral("--at"), QStringLiteral("70,9"), QStringLiteral("--mode"),
        QStringLiteral("single")},
       1,
       false,
       none,
       70,
       9},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Path(c.file);
    auto editor_with_file = [&] {
      auto e = std::make_unique<Editor>(c.key_font);
      c.dialog(e->settings);
      SelectModeButton(e->doc, c.mode_button);
      if (c.at_x) {
        e->ImportAt(file, c.at_x, c.at_y);
      } else {
        e->Open(file);
      }
      EXPECT_TRUE(e->platform.messages.empty());
      return e;
    };

    const QString expected = editor_with_file()->Generate();
    ASSERT_FALSE(expected.isEmpty());
    const CliRun printed = RunCli(QStringList{QStringLiteral("keys"), file} + c.options);
    EXPECT_EQ(printed.exit_code, 0) << printed.err.constData();
    EXPECT_EQ(printed.Out(), expected);

    const QString ours = dir.filePath(QStringLiteral("cli.txt"));
    const QByteArray editor_file =
        editor_with_file()->ExportText(dir.filePath(QStringLiteral("editor.txt")));
    const CliRun exported = RunCli(QStringList{QStringLiteral("keys"), file} + c.options +
                                   QStringList{QStringLiteral("-o"), ours});
    EXPECT_EQ(exported.exit_code, 0) << exported.err.constData();
    EXPECT_TRUE(exported.out.isEmpty());
    EXPECT_TRUE(editor_file.startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadAll(ours), editor_file);
    EXPECT_EQ(editor_file.size(), 2 + 2 * expected.size());
  }
}

TEST_F(CliEqualityTest, KeyFontOutputIsOnlyTakenWhenEveryByteCanBeTyped) {
  const CliRun keys =
      RunCli({QStringLiteral("keys"), Path("typeable.ldm"), QStringLiteral("--key-font")});
  const CliRun refused =
      RunCli({QStringLiteral("keys"), Path("dump.dmp"), QStringLiteral("--key-font")});
  EXPECT_EQ(keys.exit_code, 0);
  EXPECT_TRUE(keys.err.isEmpty());
  EXPECT_EQ(refused.exit_code, 0);
  EXPECT_TRUE(refused.Err().contains(QStringLiteral("cannot be typed"))) << refused.err.constData();
  // Names carry the offset form of untypeable bytes; key letters never do.
  EXPECT_FALSE(keys.Out().contains(QStringLiteral("  = [")));
  EXPECT_TRUE(refused.Out().contains(QStringLiteral("  = [")));
}

struct TextCase {
  const char* name;
  QByteArray cli_text;
  std::vector<std::vector<int>> lines;  // the codes the editor's user types, line by line
};

TEST_F(CliEqualityTest, TextGivesTheEditorsLetteringList) {
  const TextCase cases[] = {
      {"nothing", "", {}},
      {"one line", "HELLO", {{'H', 'E', 'L', 'L', 'O'}}},
      {"a second line uses the long list", "AB\nCD\n", {{'A', 'B'}, {'C', 'D'}}},
      {"codes, blanks and a backslash",
       "\\065\\000\\255\\\\ x\r\n\r\n\\014\\032\nz",
       {{65, 0, 255, '\\', ' ', 'x'}, {}, {14, 32}, {'z'}}},
      // As the window types them, each stores the code whose glyph it is: é code 4, × code 36
      // (CONST 21; code 78 is the × key's name, its glyph is N) and π code 199 (CONST 37).
      {"calculator characters in UTF-8",
       "caf\xC3\xA9 \xC3\x97\xCF\x80",
       {{'c', 'a', 'f', 4, ' ', 36, 199}}},
      {"control codes are characters, not cursor moves",
       "A\\008\\009\\010\\013B",
       {{'A', 8, 9, 10, 13, 'B'}}},
      {"rows 0 and 3 only",
       "0123456789abcdef\\n\\n\\n~",
       {{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'},
        {},
        {},
        {'~'}}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor(false);
    SelectModeButton(editor.doc, 3);
    TextPage page;
    for (size_t r = 0; r < c.lines.size(); ++r) {
      if (r > 0) ScreenKeyPress(editor.doc, 13);
      for (size_t col = 0; col < c.lines[r].size(); ++col) {
        const int code = c.lines[r][col];
        page.At(static_cast<int>(col), static_cast<int>(r)) = static_cast<uint8_t>(code);
        if (code >= 32 && code < 127) {
          ScreenKeyPress(editor.doc, code);
        } else {
          InsertChr(editor.doc, static_cast<uint8_t>(code));
        }
      }
    }
    const QString expected = editor.Generate();
    EXPECT_EQ(expected, LetteringKeyList(page, editor.settings));

    const CliRun from_stdin = RunCli({QStringLiteral("text")}, {c.cli_text, {}});
    EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err.constData();
    EXPECT_EQ(from_stdin.Out(), expected);
    const CliRun from_option =
        RunCli({QStringLiteral("text"), QStringLiteral("--text"), QString::fromUtf8(c.cli_text)});
    EXPECT_EQ(from_option.Out(), expected);

    const QString ours = dir.filePath(QStringLiteral("text.txt"));
    const CliRun exported = RunCli({QStringLiteral("text"), QStringLiteral("-o"), ours,
                                    QStringLiteral("--sep"), QStringLiteral(";")},
                                   {c.cli_text, {}});
    EXPECT_EQ(exported.exit_code, 0);
    editor.settings.KeySeparator = QStringLiteral(";");
    EXPECT_EQ(ReadAll(ours), editor.ExportText(dir.filePath(QStringLiteral("editor-text.txt"))));
  }
}

// What bmp and ldm are given, and how the editor gets the same picture.
struct FileWriterCase {
  const char* name;
  QStringList args;  // after the command
  int mode_button;
  std::function<void(Settings&)> dialog;
  std::function<void(Editor&)> load;
};

std::vector<FileWriterCase> FileWriterCases(const std::function<QString(const char*)>& path) {
  const auto none = [](Settings&) {};
  return {
      {"frame", {path("dump.dmp")}, 0, none, [=](Editor& e) { e.Open(path("dump.dmp")); }},
      {"single loop, two control characters",
       {path("ones.ldm"), QStringLiteral("--mode"), QStringLiteral("single"),
        QStringLiteral("--ctrl"), QStringLiteral("9,10")},
       1,
       [](Settings& s) {
         s.CtrlChars[0] = 9;
         s.CtrlChars[1] = 10;
         s.UseThirdCtrlChar = false;
       },
       [=](Editor& e) { e.Open(path("ones.ldm")); }},
      {"picture",
       {path("picture.png"), QStringLiteral("--at"), QStringLiteral("80,20")},
       0,
       none,
       [=](Editor& e) { e.ImportAt(path("picture.png"), 80, 20); }},
  };
}

TEST_F(CliEqualityTest, BmpWritesTheEditorsBitmapExport) {
  const auto cases = FileWriterCases([&](const char* name) { return Path(name); });
  for (const FileWriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor(false);
    c.dialog(editor.settings);
    SelectModeButton(editor.doc, c.mode_button);
    c.load(editor);
    const QByteArray expected = editor.ExportBmp(dir.filePath(QStringLiteral("editor.bmp")));
    ASSERT_EQ(expected.size(), 54 + 384 * 3 * 124);

    const QString ours = dir.filePath(QStringLiteral("cli.bmp"));
    const CliRun run = RunCli(QStringList{QStringLiteral("bmp")} + c.args +
                              QStringList{QStringLiteral("-o"), ours});
    EXPECT_EQ(run.exit_code, 0) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(ReadAll(ours), expected);
  }
}

TEST_F(CliEqualityTest, LdmWritesTheEditorsSave) {
  const auto cases = FileWriterCases([&](const char* name) { return Path(name); });
  QByteArray longer(3000, '\0');
  for (int i = 0; i < longer.size(); ++i) longer[i] = static_cast<char>(i % 199);
  for (const FileWriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor(false);
    c.dialog(editor.settings);
    SelectModeButton(editor.doc, c.mode_button);
    c.load(editor);
    // A new file, and over a longer dump (its first 372 bytes only).
    for (const bool over_longer : {false, true}) {
      SCOPED_TRACE(over_longer ? "over a longer dump" : "a new file");
      const QString theirs = dir.filePath(QStringLiteral("editor.ldm"));
      const QString ours = dir.filePath(QStringLiteral("cli.ldm"));
      QFile::remove(theirs);
      QFile::remove(ours);
      if (over_longer) {
        ASSERT_TRUE(WriteAll(theirs, longer));
        ASSERT_TRUE(WriteAll(ours, longer));
      }
      editor.platform.save_answers.push_back(theirs);
      SaveMemoryFileAs(editor.doc);
      ASSERT_TRUE(editor.platform.messages.empty());
      const QByteArray expected = ReadAll(theirs);
      ASSERT_EQ(expected.size(), over_longer ? longer.size() : kMemorySize);

      const CliRun run = RunCli(QStringList{QStringLiteral("ldm")} + c.args +
                                QStringList{QStringLiteral("-o"), ours});
      EXPECT_EQ(run.exit_code, 0) << run.err.constData();
      EXPECT_TRUE(run.out.isEmpty());
      EXPECT_TRUE(run.err.isEmpty());
      EXPECT_EQ(ReadAll(ours), expected);
      if (over_longer) {
        EXPECT_EQ(ReadAll(ours).mid(kMemorySize), longer.mid(kMemorySize));
      }
    }
  }
}

TEST_F(CliEqualityTest, LookupPrintsTheLookupsText) {
  FakePlatform platform;
  for (const char* query : {"65", "sin", "CONST 1", "", "-3"}) {
    for (const bool glyphs : {false, true}) {
      SCOPED_TRACE(std::string(query) + (glyphs ? " with glyphs" : ""));
      platform.input_answers.assign(1, QString());  // an empty query is asked for: confirmed
      const QString expected = LookupChr(platform, QString::fromUtf8(query), glyphs);
      QStringList args{QStringLiteral("lookup"), QStringLiteral("--"), QString::fromUtf8(query)};
      if (glyphs) args.insert(1, QStringLiteral("--glyphs"));
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.exit_code, 0) << run.err.constData();
      EXPECT_EQ(run.Out(), expected);
    }
  }
}

// The same bytes as the real window gives, after opening a file and typing on the canvas.
TEST_F(CliEqualityTest, TheMainWindowAgrees) {
  Settings settings;
  FakePlatform platform;
  auto window = std::make_unique<MainWindow>(settings, platform);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* command6 = window->findChild<QPushButton*>(QStringLiteral("Command6"));
  ASSERT_TRUE(command6);

  window->OpenFileNamed(Path("dump.dmp"));
  command6->click();
  const CliRun keys = RunCli({QStringLiteral("keys"), Path("dump.dmp")});
  EXPECT_EQ(keys.Out(), window->document().Text2.text);
  command6->click();  // back from the preview

  auto* lettering = window->findChild<QAbstractButton*>(QStringLiteral("Option1_3"));
  ASSERT_TRUE(lettering);
  lettering->click();
  ASSERT_EQ(settings.Mode, 4);
  window->canvas()->setFocus();
  QTest::keyClicks(window->canvas(), QStringLiteral("HI THERE"));
  QTest::keyClick(window->canvas(), Qt::Key_Return);
  QTest::keyClicks(window->canvas(), QStringLiteral("2 LINES"));
  command6->click();
  const CliRun text = RunCli({QStringLiteral("text")}, {"HI THERE\n2 LINES\n", {}});
  EXPECT_EQ(text.Out(), window->document().Text2.text);
  EXPECT_TRUE(text.Out().startsWith(QStringLiteral("123456\r\n")));
}

}  // namespace
