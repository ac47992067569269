// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered dialog folder.
#include "files/dialog_folder.h"

#include <QDir>
#include <QFileInfo>

#include "platform/native_path.h"
#include "settings/settings_store.h"

namespace {

// Wraps the platform's file dialogs so that they share one start folder, kept in the settings
// store. Each call looks the folder up before the dialog opens and stores the folder of the answer
// afterwards.
const QString kLastFolderKey = QStringLiteral("dialogs/last_folder");

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Passes the answer through unchanged; a cancelled or empty one leaves the stored folder as it
// was.
std::optional<QString> Remembered(std::optional<QString> answer) {
  if (answer && !answer->isEmpty()) RememberFolderOf(*answer);
  return answer;
}

}  // namespace

QString StartFolder(Platform& platform, UserFolder first) {
  const QString last = SettingsStore().value(kLastFolderKey).toString();
  // The stored folder may have been deleted or unmounted since, so it is tested on every call.
  if (IsFolder(last)) return last;
  const UserFolder second =
      first == UserFolder::kPictures ? UserFolder::kDocuments : UserFolder::kPictures;
  for (const UserFolder which : {first, second}) {
    const QString folder = platform.Folder(which);
    if (IsFolder(folder)) return folder;
  }
  return QDir::homePath();
}

void RememberFolderOf(const QString& chosen_path) {
  const QString folder = QFileInfo(chosen_path).absolutePath();
  // A path whose folder does not exist must not displace a usable stored one.
  if (!IsFolder(folder)) return;
  SettingsStore().setValue(kLastFolderKey, folder);
}

std::optional<QString> AskOpenFileName(Platform& platform, FileDialogRequest request,
                                       UserFolder first) {
  request.folder = StartFolder(platform, first);
  std::optional<QString> answer = platform.OpenFileName(request);
  // The dialog lists a name that is not UTF-8 with U+FFFD in it: the file chosen is the one
  // listed, not a file of that decoded name.
  if (answer) answer = ListedPath(*answer);
  return Remembered(answer);
}

std::optional<QString> AskSaveFileName(Platform& platform, FileDialogRequest request,
                                       UserFolder first) {
  request.folder = StartFolder(platform, first);
  return Remembered(platform.SaveFileName(request));
}
