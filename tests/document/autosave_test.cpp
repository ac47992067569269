// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave file's bytes and its slots.
#include "document/autosave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

AutosaveContent Sample() {
  AutosaveContent c;
  c.state.memory[0] = 1;
  c.state.memory[371] = 0xFF;
  c.state.text.At(15, 3) = 65;
  c.state.cursor_col = 15;
  c.state.cursor_row = 3;
  c.state.mode_button = 3;
  c.current_file = QStringLiteral("/home/u/图片/a.ldm");
  return c;
}

TEST(AutosaveTest, ReadsBackWhatItWroteAndRefusesDamagedBytes) {
  const AutosaveContent c = Sample();
  const QByteArray bytes = EncodeAutosave(c);
  const std::optional<AutosaveContent> back = DecodeAutosave(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->state, c.state);
  EXPECT_EQ(back->current_file, c.current_file);

  EXPECT_FALSE(DecodeAutosave(bytes.left(bytes.size() - c.current_file.toUtf8().size() - 1)));
  EXPECT_FALSE(DecodeAutosave(QByteArray(600, '\0'))) << "no tag";
  QByteArray bad_mode = bytes;
  bad_mode[bytes.size() - c.current_file.toUtf8().size() - 1] = 4;
  EXPECT_FALSE(DecodeAutosave(bad_mode));
}

TEST(AutosaveTest, EachRunHasItsOwnFileAndTakesOverOnlyALeftOne) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("data"));
  QString left_path;
  {
    AutosaveSlot first(folder);
    ASSERT_TRUE(first.Write(Sample()));
    AutosaveSlot second(folder);
    EXPECT_FALSE(second.TakeLeftover()) << "the first run is still running";
    ASSERT_TRUE(second.Write(Sample()));
    EXPECT_NE(first.FilePath(), second.FilePath());
    second.Remove();
    left_path = first.FilePath();
  }  // both end without removing the first file, as a crash would
  ASSERT_TRUE(QFile::exists(left_path));
  AutosaveSlot next(folder);
  const std::optional<AutosaveContent> left = next.TakeLeftover();
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->state, Sample().state);
  EXPECT_EQ(next.FilePath(), left_path) << "the next write replaces it";

  AutosaveSlot disabled{QString()};
  EXPECT_FALSE(disabled.Write(Sample()));
  EXPECT_FALSE(disabled.TakeLeftover());
}

}  // namespace
