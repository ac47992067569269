// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and opening the help document: beside the program first, then in the installed
// data folder.
#include "dialogs/help_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "app/language.h"
#include "support/fake_platform.h"

namespace {

// Lays out help files in temporary folders, asks OpenHelp for the document and checks on a fake
// platform what was opened or which message was shown. Place says what is put at a path and Opens
// what should come of it; a table pairs the two for the program's folder and the data folder. The
// later tests cover a viewer that fails and the choice between the English and the Chinese
// document.
enum class Place { kFile, kNothing, kFolder };

// Puts a help file, nothing, or a folder of that name at path.
void Make(Place place, const QString& path) {
  // The file is closed, and so written out, when f goes out of scope. For kNothing neither branch
  // runs and the path stays free.
  if (place == Place::kFile) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
  } else if (place == Place::kFolder) {
    // A folder with the document's name exists as a path but is no file to open, so the search has
    // to pass over it.
    ASSERT_TRUE(QDir().mkpath(path));
  }
}

enum class Opens { kBeside, kData, kMessage };

struct Case {
  Place beside;  // <prefix>/bin/Lumidot-help.pdf, the program's folder being <prefix>/bin
  Place data;    // <prefix>/share/lumidot/Lumidot-help.pdf
  Opens opens;
};

TEST(OpenHelpTest, OpensTheFirstFileFoundOrSaysItIsMissing) {
  const Case cases[] = {
      {Place::kFile, Place::kNothing, Opens::kBeside},
      {Place::kFile, Place::kFile, Opens::kBeside},
      {Place::kNothing, Place::kFile, Opens::kData},
      {Place::kFolder, Place::kFile, Opens::kData},
      {Place::kNothing, Place::kNothing, Opens::kMessage},
      {Place::kFolder, Place::kNothing, Opens::kMessage},
      {Place::kNothing, Place::kFolder, Opens::kMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.beside) << ' ' << static_cast<int>(c.data));
    // A new prefix for each case keeps the files of one from being found by the next.
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // Both folders are made in every case, because QFile creates a file but not the folders above
    // it.
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/lumidot")));
    const QString beside = prefix.filePath(QStringLiteral("bin/Lumidot-help.pdf"));
    const QString data = prefix.filePath(QStringLiteral("share/lumidot/Lumidot-help.pdf"));
    Make(c.beside, beside);
    Make(c.data, data);

    FakePlatform platform;
    // This is the one path the platform is given; the data folder has to be found from it, as
    // ../share/lumidot.
    platform.program_folder = prefix.filePath(QStringLiteral("bin"));
    OpenHelp(platform);
    if (c.opens == Opens::kMessage) {
      EXPECT_TRUE(platform.opened_documents.empty());
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, QStringLiteral("找不到帮助文件。"));
      EXPECT_EQ(platform.messages[0].icon, MessageIcon::kWarning);
      EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));
    } else {
      EXPECT_TRUE(platform.messages.empty());
      ASSERT_EQ(platform.opened_documents.size(), 1u);
      EXPECT_EQ(platform.opened_documents[0], c.opens == Opens::kBeside ? beside : data);
    }
  }
}

TEST(OpenHelpTest, AViewerThatFailsGivesThePathToCopy) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Lumidot-help.pdf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF-1.4\n");
  f.close();
  FakePlatform platform;
  platform.program_folder = folder.path();
  platform.viewer_present = false;
  OpenHelp(platform);
  // The attempt is recorded although the viewer fails, so the document was found and the trouble
  // came after that.
  EXPECT_EQ(platform.opened_documents.size(), 1u);
  ASSERT_EQ(platform.copy_messages.size(), 1u);
  EXPECT_EQ(platform.copy_messages[0].first,
            QStringLiteral("无法打开帮助文件，请用 PDF 阅读器打开："));
  // The path is passed apart from the sentence, so it can be copied by itself.
  EXPECT_EQ(platform.copy_messages[0].second, path);
  EXPECT_TRUE(platform.messages.empty());
}

// With English chosen the English help comes first in each place; without it, the Chinese
// help still opens, and the missing-file message is in English.
TEST(OpenHelpTest, EnglishChosenOpensTheEnglishHelpOrFallsBackToTheChinese) {
  LanguageTranslators translators;
  ASSERT_TRUE(translators.Install(Language::kEnglish));
  QTemporaryDir prefix;
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/lumidot")));
  FakePlatform platform;
  platform.program_folder = prefix.filePath(QStringLiteral("bin"));
  // The English file goes in the data folder and the Chinese one beside the program, so language
  // and place pull in opposite directions.
  const QString english = prefix.filePath(QStringLiteral("share/lumidot/Lumidot-help-en.pdf"));
  const QString chinese = prefix.filePath(QStringLiteral("bin/Lumidot-help.pdf"));

  // Neither file exists yet, so this call gives the message.
  OpenHelp(platform);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("The help file cannot be found."));

  Make(Place::kFile, chinese);
  OpenHelp(platform);
  Make(Place::kFile, english);
  // Both files exist now, and the English one wins although the Chinese one lies in the folder
  // searched first.
  OpenHelp(platform);
  // Without the translators the choice returns to Chinese, even though the English file is still
  // there.
  translators.Remove();
  OpenHelp(platform);
  EXPECT_EQ(platform.opened_documents, (std::vector<QString>{chinese, english, chinese}));
}

}  // namespace
