// SPDX-License-Identifier: GPL-3.0-or-later
// Names whose bytes are not UTF-8: kept byte for byte through the program's strings, the
// command line, dropped URLs, the settings file and the file dialog's decoded names.
#include "platform/native_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <vector>

#include "support/raw_name_dir.h"

namespace {

// A string of UTF-16 code units, written out so that lone surrogates can be spelled.
QString Units(std::initializer_list<char16_t> units) {
  QString s;
  for (char16_t u : units) s.append(QChar(u));
  return s;
}

TEST(NativePathTest, BytesThatAreNotUtf8BecomeOneSurrogateEachAndComeBack) {
  struct Case {
    QByteArray bytes;
    QString path;
    bool raw;
  };
  const Case cases[] = {
      {"plain.ldm", QStringLiteral("plain.ldm"), false},
      {"\xE4\xB8\xAD.ldm", QStringLiteral("中.ldm"), false},
      {"\xF0\x9F\x98\x80", Units({0xD83D, 0xDE00}), false},
      {"a\xFF.ldm", Units({'a', 0xDCFF, '.', 'l', 'd', 'm'}), true},
      // An overlong slash, an encoded surrogate, past U+10FFFF: each byte on its own.
      {"\xC0\xAF", Units({0xDCC0, 0xDCAF}), true},
      {"\xED\xA0\x80", Units({0xDCED, 0xDCA0, 0xDC80}), true},
      {"\xF4\x90\x80\x80", Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80}), true},
      // A cut sequence, then a valid one; a valid pair then a byte.
      {"\xE4\xB8/\xE4\xB8\xAD", Units({0xDCE4, 0xDCB8, '/', 0x4E2D}), true},
      {"\xF0\x9F\x98\x80\xFF", Units({0xD83D, 0xDE00, 0xDCFF}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    const QString path = PathFromNative(c.bytes);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(HoldsRawBytes(path), c.raw);
    EXPECT_EQ(NativePath(path), c.bytes);
  }
  // Shown as Qt shows the bytes; a valid name as it is.
  EXPECT_EQ(ShownPath(PathFromNative("a\xFF.ldm")), QStringLiteral("a\uFFFD.ldm"));
  EXPECT_EQ(ShownPath(QStringLiteral("中.ldm")), QStringLiteral("中.ldm"));
}

TEST(NativePathTest, CommandLineNamesKeepTheirOwnBytesInOrder) {
  // Qt decodes both names to "a\uFFFD"; each keeps its own byte.
  std::vector<QByteArray> args = {"lumidot", "a\xFF", "a\xFE", "b.ldm"};
  std::vector<char*> argv;
  for (QByteArray& a : args) argv.push_back(a.data());
  const QStringList parsed = {QStringLiteral("a\uFFFD"), QStringLiteral("a\uFFFD"),
                              QStringLiteral("b.ldm")};
  const QStringList paths = PathsFromArguments(parsed, static_cast<int>(argv.size()), argv.data());
  ASSERT_EQ(paths.size(), 3);
  EXPECT_EQ(NativePath(paths[0]), QByteArray("a\xFF"));
  EXPECT_EQ(NativePath(paths[1]), QByteArray("a\xFE"));
  EXPECT_EQ(paths[2], QStringLiteral("b.ldm"));
}

TEST(NativePathTest, DroppedUrlsKeepPercentEncodedBytes) {
  struct Case {
    const char* url;
    QByteArray native;
  };
  const Case cases[] = {
      {"file:///tmp/a%FF.ldm", "/tmp/a\xFF.ldm"},
      {"file:///tmp/%E4%B8%AD%20x.ldm", "/tmp/\xE4\xB8\xAD x.ldm"},
      {"http://example.org/a.ldm", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(NativePath(PathFromUrl(QUrl(QString::fromLatin1(c.url)))), c.native);
  }
}

TEST(NativePathTest, RelativeNamesBecomeAbsoluteWithTheFolderBytes) {
  RawNameDir dir;
  const QByteArray folder = dir.Native() + "/d\xFF";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  const QByteArray before = QFile::encodeName(QDir::currentPath());
  ASSERT_EQ(::chdir(folder.constData()), 0);
  const QString absolute = AbsolutePath(PathFromNative("x/../f\xFE.ldm"));
  ASSERT_EQ(::chdir(before.constData()), 0);
  EXPECT_EQ(NativePath(absolute), folder + "/f\xFE.ldm");
  EXPECT_EQ(AbsolutePath(QStringLiteral("/a/./b/../c")), QStringLiteral("/a/c"));
}

TEST(NativePathTest, TheSettingsFileKeepsTheBytes) {
  QTemporaryDir dir;
  const QString written = dir.filePath(QStringLiteral("written.ini"));
  const QString raw = PathFromNative("/tmp/a\xFF.ldm");
  {
    QSettings settings(written, QSettings::IniFormat);
    settings.setValue(QStringLiteral("list"),
                      QVariantList{StoredPath(raw), StoredPath(QStringLiteral("/tmp/中")),
                                   StoredPath(QStringLiteral("@x"))});
    settings.setValue(QStringLiteral("one raw"), QVariantList{StoredPath(raw)});
    settings.setValue(QStringLiteral("single"), StoredPath(raw));
    // Lists as earlier versions stored them: plain strings, one of them alone.
    settings.setValue(QStringLiteral("old one"), QStringList{QStringLiteral("/tmp/b.ldm")});
    settings.setValue(QStringLiteral("old two"),
                      QStringList{QStringLiteral("/tmp/b.ldm"), QStringLiteral("/tmp/c.ldm")});
  }
  // Read from a copy, so that nothing comes from the settings kept in memory.
  const QString copy = dir.filePath(QStringLiteral("copy.ini"));
  ASSERT_TRUE(QFile::copy(written, copy));
  QSettings settings(copy, QSettings::IniFormat);
  const auto read = [&settings](const char* key) {
    QList<QByteArray> names;
    for (const QString& p : PathsFromStored(settings.value(QString::fromLatin1(key)))) {
      names.append(NativePath(p));
    }
    return names;
  };
  EXPECT_EQ(read("list"), (QList<QByteArray>{"/tmp/a\xFF.ldm", "/tmp/\xE4\xB8\xAD", "@x"}));
  EXPECT_EQ(read("one raw"), QList<QByteArray>{"/tmp/a\xFF.ldm"});
  EXPECT_EQ(read("old one"), QList<QByteArray>{"/tmp/b.ldm"});
  EXPECT_EQ(read("old two"), (QList<QByteArray>{"/tmp/b.ldm", "/tmp/c.ldm"}));
  EXPECT_EQ(read("missing"), QList<QByteArray>{});
  EXPECT_EQ(NativePath(PathFromStored(settings.value(QStringLiteral("single")))),
            QByteArray("/tmp/a\xFF.ldm"));
}

TEST(NativePathTest, ADialogsDecodedNameFindsTheOneFileItShows) {
  RawNameDir dir;
  const QString folder = dir.Path() + QLatin1Char('/');
  const QString shown = folder + QStringLiteral("a\uFFFD.ldm");
  const QByteArray raw = dir.Write("a\xFF.ldm", {});
  ASSERT_FALSE(raw.isEmpty());
  EXPECT_EQ(NativePath(ListedPath(shown)), raw);
  // A name with no U+FFFD, or one that names no listed file, stays as it is.
  EXPECT_EQ(ListedPath(folder + QStringLiteral("a.ldm")), folder + QStringLiteral("a.ldm"));
  EXPECT_EQ(ListedPath(folder + QStringLiteral("b\uFFFD.ldm")),
            folder + QStringLiteral("b\uFFFD.ldm"));
  // Two files shown alike: no guess.
  ASSERT_FALSE(dir.Write("a\xFE.ldm", {}).isEmpty());
  EXPECT_EQ(ListedPath(shown), shown);
  // A file that truly has the decoded name is that file.
  ASSERT_EQ(::unlink((dir.Native() + "/a\xFE.ldm").constData()), 0);
  ASSERT_FALSE(dir.Write("a\xEF\xBF\xBD.ldm", {}).isEmpty());
  EXPECT_EQ(ListedPath(shown), shown);
}

}  // namespace
