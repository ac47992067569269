// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's list: the generator's entries with the byte or cell each one types.
#include "guide/guide_list.h"

#include <gtest/gtest.h>

#include "editing/modes.h"
#include "guide/guide_fixture.h"
#include "keys/key_generator.h"

namespace {

// Builds guide lists with GuideListFor from the fixture's document and settings and checks what
// the entries carry: item text, code, byte or cell, and key caps. The tests edit memory, settings
// or the text grid first and ask for a list afterwards, comparing two lists where a change must or
// must not show. Picture lists are checked by byte, lettering lists by column and row, and the key
// by what alters it.
class GuideListTest : public DocumentTest {};

// Entry n fills byte 127 + n, so the bytes set here at 128, 129, 130 and 227 are entries 1, 2, 3
// and 100. Entries 53 to 55 come out as 104, 152, 104 although the test never writes their bytes.
TEST_F(GuideListTest, PictureListHasOneEntryPerInputBlockByteWithTheGeneratorsItems) {
  doc.ScreenMemory[128] = 0;    // empty: the fill character
  doc.ScreenMemory[129] = 16;   // untypeable: offset form
  doc.ScreenMemory[130] = 160;  // sin(
  doc.ScreenMemory[227] = 1;    // CONST 01
  doc.Text2.text = QStringLiteral("edited by hand");
  const GuideList list = GuideListFor(doc);
  ASSERT_EQ(list.Count(), 100);
  EXPECT_EQ(list.path, GuidePath::kPicture);
  const struct {
    int entry;  // 1-based
    const char* item;
    int code;
    const char* labels;
  } cases[] = {
      {1, "0", 48, "0"},
      {2, "∑x²  = [CONST 15] + 1", 16, "SHIFT 7 1 5"},
      {3, "sin(", 160, "sin("},
      {53, "log(", 104, "log("},  // the control characters, bytes 180 to 182
      {54, "√(", 152, "√("},
      {55, "log(", 104, "log("},
      {100, "CONST 01", 1, "SHIFT 7 0 1"},
  };
  for (const auto& c : cases) {
    const GuideEntry& e = list.entries[static_cast<size_t>(c.entry - 1)];
    EXPECT_EQ(e.item, QString::fromUtf8(c.item)) << c.entry;
    EXPECT_EQ(e.code, c.code) << c.entry;
    EXPECT_EQ(e.byte, 127 + c.entry) << c.entry;
    EXPECT_EQ(Labels(e.keying.caps), Words(c.labels)) << c.entry;
    // The block holds the code after substitution: byte 128 is 0 in the document but 48 here.
    EXPECT_EQ(list.block[127 + c.entry], c.code) << c.entry;
  }
  EXPECT_EQ(list.block[0], 0);
  EXPECT_EQ(list.block[228], 0);
  // The output box and the preview state are the user's.
  EXPECT_EQ(doc.Text2.text, QStringLiteral("edited by hand"));
  EXPECT_FALSE(doc.Previewing());
}

TEST_F(GuideListTest, ShortenedNamesKeepTheKeysAndTheKey) {
  doc.ScreenMemory[129] = 16;
  const GuideList full = GuideListFor(doc);
  settings.ShortConstConv = true;
  const GuideList shortened = GuideListFor(doc);
  EXPECT_EQ(shortened.entries[1].item, QStringLiteral("\u2211x\u00B2  = [K15] + 1"));
  EXPECT_EQ(Labels(shortened.entries[1].keying.caps), Labels(full.entries[1].keying.caps));
  // The key must not depend on how items are worded, only the names differ between the two lists.
  EXPECT_EQ(shortened.key, full.key);
}

// In an empty picture entry 1 types the fill character. Code 16 stored in the picture gets an
// offset form with keys, but as the fill character it keeps its bare name.
TEST_F(GuideListTest, AnUntypeableFillCharacterIsNamedButHasNoKeys) {
  settings.FillChar = 16;
  const GuideList list = GuideListFor(doc);
  EXPECT_EQ(list.entries[0].item, QStringLiteral("\u2211x\u00B2"));
  EXPECT_FALSE(list.entries[0].keying.Typeable());
  EXPECT_EQ(list.block[128], 16);
}

TEST_F(GuideListTest, LetteringEntriesNameTheirCellsAndTheSetUpEntriesNone) {
  SelectModeButton(doc, 3);
  doc.TextGrid.At(0, 1) = 'A';
  doc.TextGrid.At(15, 3) = 32;  // a blank: typed as CONST 14
  const GuideList list = GuideListFor(doc);
  EXPECT_EQ(list.path, GuidePath::kLettering);
  // 64 cells in 4 rows of 16, plus 9 entries without a cell. One of those follows each row, so
  // column c of row r is entry 2 + 17r + c: column 15 of row 3 gives 2 + 51 + 15 = 68.
  ASSERT_EQ(list.Count(), 73);
  QStringList items;
  for (const GuideEntry& e : list.entries) items.append(e.item);
  EXPECT_EQ(items, LetteringItems(doc.TextGrid));
  const struct {
    int entry;
    int col, row, code;
  } cases[] = {
      {1, -1, -1, -1},                                      // "123456"
      {2, 0, 0, 14},                                        // row 0, column 0, blank
      {18, -1, -1, -1},                                     // "3"
      {19, 0, 1, 'A'},  {68, 15, 3, 14}, {69, -1, -1, -1},  // "45678981234567899123456"
  };
  for (const auto& c : cases) {
    const GuideEntry& e = list.entries[static_cast<size_t>(c.entry - 1)];
    EXPECT_EQ(e.col, c.col) << c.entry;
    EXPECT_EQ(e.row, c.row) << c.entry;
    EXPECT_EQ(e.code, c.code) << c.entry;
    EXPECT_EQ(e.byte, -1) << c.entry;
    EXPECT_TRUE(e.keying.Typeable()) << c.entry;
  }
  EXPECT_EQ(Labels(list.entries[18].keying.caps), Words("ALPHA (-)"));
}

TEST_F(GuideListTest, TheKeyFollowsTheContent) {
  const QString empty = GuideListFor(doc).key;
  doc.ScreenMemory[140] = 0x55;
  const QString changed = GuideListFor(doc).key;
  EXPECT_NE(changed, empty);
  // Putting the byte back must restore the first key, so the key reflects the content and not the
  // number of edits.
  doc.ScreenMemory[140] = 0;
  EXPECT_EQ(GuideListFor(doc).key, empty);
  SelectModeButton(doc, 3);
  EXPECT_NE(GuideListFor(doc).key, empty);
}

}  // namespace
