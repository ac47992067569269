// Opening the help document from the program's folder.
#include "dialogs/help_document.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/fake_platform.h"

namespace {

enum class Beside { kFile, kNothing, kFolder };

TEST(OpenHelpTest, OpensTheFileOrSaysItIsMissing) {
  for (Beside beside : {Beside::kFile, Beside::kNothing, Beside::kFolder}) {
    SCOPED_TRACE(static_cast<int>(beside));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Lumidot-help.pdf"));
    if (beside == Beside::kFile) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("%PDF-1.4\n");
    } else if (beside == Beside::kFolder) {
      ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Lumidot-help.pdf")));
    }
    FakePlatform platform;
    platform.program_folder = folder.path();
    OpenHelp(platform);
    if (beside == Beside::kFile) {
      EXPECT_TRUE(platform.messages.empty());
      ASSERT_EQ(platform.opened_documents.size(), 1u);
      EXPECT_EQ(platform.opened_documents[0], path);
    } else {
      EXPECT_TRUE(platform.opened_documents.empty());
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, QStringLiteral("找不到帮助文件。"));
      EXPECT_EQ(platform.messages[0].icon, MessageIcon::kWarning);
      EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));
    }
  }
}

}  // namespace
