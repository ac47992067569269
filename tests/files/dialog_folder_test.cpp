// SPDX-License-Identifier: GPL-3.0-or-later
// Where the file dialogs start, and the folder they remember.
#include "files/dialog_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "settings/settings_store.h"
#include "support/fake_platform.h"

namespace {

TEST(DialogFolderTest, StartsInTheLastFolderUsedElseDocumentsOrPicturesNeverTheProgram) {
  QTemporaryDir dir;
  const QString documents = dir.filePath(QStringLiteral("Documents"));
  const QString pictures = dir.filePath(QStringLiteral("Pictures"));
  const QString chosen = dir.filePath(QStringLiteral("work"));
  for (const QString& f : {documents, pictures, chosen}) ASSERT_TRUE(QDir().mkpath(f));
  FakePlatform platform;
  platform.program_folder = dir.path();
  platform.documents_folder = documents;
  platform.pictures_folder = pictures;

  EXPECT_EQ(StartFolder(platform, UserFolder::kDocuments), documents);
  EXPECT_EQ(StartFolder(platform, UserFolder::kPictures), pictures);
  platform.pictures_folder = dir.filePath(QStringLiteral("missing"));
  EXPECT_EQ(StartFolder(platform, UserFolder::kPictures), documents) << "the other one";
  platform.documents_folder = platform.pictures_folder;
  EXPECT_EQ(StartFolder(platform, UserFolder::kDocuments), QDir::homePath());

  // The answer of any dialog is remembered, also for the next run (the store).
  platform.save_answers.push_back(QDir(chosen).filePath(QStringLiteral("a.ldm")));
  FileDialogRequest request;
  ASSERT_TRUE(AskSaveFileName(platform, request).has_value());
  EXPECT_EQ(platform.save_requests.back().folder, QDir::homePath());
  EXPECT_EQ(StartFolder(platform, UserFolder::kPictures), chosen);
  SettingsStore().sync();
  AskOpenFileName(platform, request);
  EXPECT_EQ(platform.open_requests.back().folder, chosen);

  // A cancelled dialog keeps the folder; a folder that went away is not used.
  platform.save_answers.push_back(std::nullopt);
  AskSaveFileName(platform, request);
  EXPECT_EQ(StartFolder(platform, UserFolder::kDocuments), chosen);
  ASSERT_TRUE(QDir(chosen).removeRecursively());
  platform.documents_folder = documents;
  EXPECT_EQ(StartFolder(platform, UserFolder::kDocuments), documents);
}

}  // namespace
