// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave file's bytes, its slots, and what is left in their place.
#include "document/autosave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/settings_store.h"
#include "support/pipe_watch.h"

namespace {

AutosaveContent Sample() {
  AutosaveContent c;
  c.state.memory[0] = 1;
  c.state.memory[371] = 0xFF;
  c.state.text.At(15, 3) = 65;
  c.state.cursor_col = 15;
  c.state.cursor_row = 3;
  c.state.mode = kLetteringMode;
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
  bad_mode[bytes.size() - c.current_file.toUtf8().size() - 1] = 3;  // no mode is 3
  EXPECT_FALSE(DecodeAutosave(bad_mode));
}

TEST(AutosaveTest, AFileOfTheFirstFormatIsReadWithItsModeByteAsAButton) {
  // The first format: its tag, the memory, the 16 x 4 text page, the cursor column and row,
  // the index of the mode's button, the file name.
  QByteArray bytes = QByteArrayLiteral("LUMIDOT-AUTOSAVE-1\n");
  QByteArray memory(372, '\0');
  memory[200] = 0x3C;
  bytes += memory + QByteArray(64, ' ') + QByteArray("\x02\x01", 2);
  const struct {
    char button;
    DrawingMode mode;
  } cases[] = {{0, kFrameMode}, {1, kSingleLoopMode}, {2, kFreeMode}, {3, kLetteringMode}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const std::optional<AutosaveContent> back =
        DecodeAutosave(bytes + QByteArray(1, c.button) + QByteArray("a.ldm"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->state.mode, c.mode);
    EXPECT_EQ(back->state.memory[200], 0x3C);
    EXPECT_EQ(back->state.cursor_col, 2);
    EXPECT_EQ(back->state.cursor_row, 1);
    EXPECT_EQ(back->current_file, QStringLiteral("a.ldm"));
  }
  EXPECT_FALSE(DecodeAutosave(bytes + QByteArray(1, 4))) << "buttons run from 0 to 3";
  // The current format writes the mode itself.
  AutosaveContent c;
  c.state.mode = kFreeMode;
  EXPECT_TRUE(EncodeAutosave(c).startsWith("LUMIDOT-AUTOSAVE-2\n"));
  EXPECT_EQ(EncodeAutosave(c).at(19 + 372 + 64 + 2), 0);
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

// What an earlier run (or anyone else) left in the data folder never stops the start and
// is never thrown away unread: a damaged leftover stays and is named, a pipe in the place
// of a file or of its lock is passed by, and this run writes to a slot of its own.
TEST(AutosaveTest, LeftoversThatCannotBeReadAreKeptAndPipesPassedBy) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(folder));
  auto slot_file = [&](int i, const char* ext) {
    return QDir(folder).filePath(QStringLiteral("autosave-%1.%2").arg(i).arg(QLatin1String(ext)));
  };
  const QByteArray damaged = EncodeAutosave(Sample()).left(100);
  {
    QFile file(slot_file(0, "dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
  }
  {
    QFile file(slot_file(2, "dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(EncodeAutosave(Sample())) > 0);
  }
  const PipeWatch pipes({slot_file(1, "dat"), slot_file(2, "lock")});
  ASSERT_TRUE(pipes.made());

  AutosaveSlot run(folder);
  EXPECT_FALSE(run.TakeLeftover()) << "nothing readable without waiting";
  EXPECT_EQ(run.UnreadableLeftovers(), QStringList{slot_file(0, "dat")});
  QFile kept(slot_file(0, "dat"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), damaged);
  ASSERT_TRUE(run.Write(Sample()));
  EXPECT_EQ(run.FilePath(), slot_file(3, "dat"));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(slot_file(1, "dat")).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(pipes.opened()) << "a pipe was read";
}

TEST(SettingsStoreTest, APipeInPlaceOfTheSettingsFileIsLeftAlone) {
  const QString kept = SettingsFilePath();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lumidot.ini"));
  {
    const PipeWatch pipe({path});
    ASSERT_TRUE(pipe.made());
    UseSettingsFile(path);
    EXPECT_EQ(SettingsStore().value(QStringLiteral("zoom"), 7).toInt(), 7);
    SettingsStore().setValue(QStringLiteral("zoom"), 3);
    SettingsStore().sync();
    EXPECT_EQ(SettingsStore().value(QStringLiteral("zoom")).toInt(), 3) << "kept for this run";
    EXPECT_FALSE(pipe.opened()) << "the pipe was read";
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "not replaced by a file";
  }
  UseSettingsFile(kept);
}

}  // namespace
