// SPDX-License-Identifier: GPL-3.0-or-later
// The character lookup: the input box, the exact result text, cancel, and F3's output box.
#include "lettering/lookup.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "editing/lookup_command.h"
#include "lettering/char_table.h"
#include "lettering/qstring_printer.h"
#include "support/document_fixture.h"
#include "support/fake_platform.h"

namespace {

// Every non-cancelled result starts with this head, even when nothing matches ("256" still gives
// it). Its size() is also the offset at which the tests start reading name rows.
const QString kHead = QStringLiteral("查询结果：\r\n编号\t字符\r\n");
const QString kGlyphHead = QStringLiteral("============\r\n编号\tASCII\r\n");

// The answer is queued before the call because an empty query makes LookupChr open the input box,
// which takes it from input_answers. An empty answer is not a cancel: it lists everything.
QString Ask(FakePlatform& platform, const QString& answer, bool with_glyphs) {
  platform.input_answers.push_back(answer);
  return LookupChr(platform, QString(), with_glyphs);
}

// The code column of each line of a section ("065\tA" gives 65).
std::vector<int> Codes(const QString& section) {
  std::vector<int> codes;
  // Rows end in CR LF, so a plain split leaves an empty last piece, which toInt would turn into a
  // false code 0.
  for (const QString& line : section.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    codes.push_back(line.left(3).toInt());
  }
  return codes;
}

TEST(Lookup, AsksWithTheInputBoxAndCancelGivesNothing) {
  FakePlatform platform;
  // Nothing is queued in input_answers, and the fake box then answers as if cancelled.
  EXPECT_EQ(LookupChr(platform, QString(), true), QString());
  ASSERT_EQ(platform.input_requests.size(), 1u);
  EXPECT_EQ(platform.input_requests[0].first, QStringLiteral("字符查询"));
  EXPECT_EQ(platform.input_requests[0].second,
            QStringLiteral("请输入编号或名称：\r\n（不必完全相同，空为全部列出）"));

  // A query given by the caller is not asked for.
  EXPECT_EQ(LookupChr(platform, QStringLiteral("Rec("), false),
            kHead + QStringLiteral("109\tRec(\r\n"));
  EXPECT_EQ(platform.input_requests.size(), 1u);
}

TEST(Lookup, ExactResultTexts) {
  struct Case {
    const char* query;
    bool with_glyphs;
    QString expect;
  };
  // A query matches anywhere in a name: "sin" finds 112, 144, 160 and 176, listed by code. "256"
  // and "-7" are outside the codes and in no name, so only the heads remain.
  const Case cases[] = {
      {"65", true,
       kHead + QStringLiteral("065\tA\r\n") + kGlyphHead + QStringLiteral("065\tA\r\n")},
      {"65", false, kHead + QStringLiteral("065\tA\r\n")},
      {"256", true, kHead + kGlyphHead},
      {"-7", true, kHead + kGlyphHead},
      {"pol(", true, kHead + QStringLiteral("108\tPol(\r\n") + kGlyphHead},
      {"sin", true,
       kHead +
           QStringLiteral("112\tsinh(\r\n144\tsinh-1(\r\n160\tsin(\r\n"
                          "176\tsin-1(\r\n") +
           kGlyphHead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.query << (c.with_glyphs ? " with glyphs" : ""));
    FakePlatform platform;
    EXPECT_EQ(Ask(platform, QString::fromUtf8(c.query), c.with_glyphs), c.expect);
  }
}

TEST(Lookup, CapitalsFindTheSameCodes) {
  FakePlatform platform;
  const QString small = Ask(platform, QStringLiteral("sin"), true);
  EXPECT_EQ(Ask(platform, QStringLiteral("SIN"), true), small);
  EXPECT_EQ(Ask(platform, QStringLiteral("Const 1"), true),
            Ask(platform, QStringLiteral("const 1"), true));
}

TEST(Lookup, EmptyInputListsEveryNamedCodeInEachSection) {
  FakePlatform platform;
  const QString result = Ask(platform, QString(), true);
  ASSERT_TRUE(result.startsWith(kHead));
  ASSERT_TRUE(result.endsWith(QStringLiteral("\r\n")));
  const qsizetype split = result.indexOf(kGlyphHead);
  // Without the second head indexOf gives -1 and both cuts below would be wrong, so the test stops
  // here.
  ASSERT_GT(split, 0);
  const QString names = result.mid(kHead.size(), split - kHead.size());
  const QString glyphs = result.mid(split + kGlyphHead.size());

  // The expected codes come from the table itself and follow changes to it. Only empty entries are
  // left out; a single space, as for 14, still counts as an entry.
  const CharTable& t = TheCharTable();
  std::vector<int> named, glyphed;
  for (int c = 0; c < 256; ++c) {
    if (!t.Name(c).isEmpty()) named.push_back(c);
    if (!t.Glyph(c).isEmpty()) glyphed.push_back(c);
  }
  EXPECT_EQ(Codes(names), named);
  EXPECT_EQ(Codes(glyphs), glyphed);
  EXPECT_TRUE(glyphs.contains(QStringLiteral("\r\n014\t \r\n"))) << "the one-space name";
  EXPECT_TRUE(names.startsWith(QStringLiteral("000\tNULL\r\n001\tCONST 01\r\n")));
}

TEST(Lookup, ANumberIsMatchedAsACodeAndAsText) {
  FakePlatform platform;
  const QString result = Ask(platform, QStringLiteral("1"), false);
  const std::vector<int> codes = Codes(result.mid(kHead.size()));
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[1], 1) << "CONST 01 contains the digit as well";
  // The loop starts at 2 because code 1 is listed twice; from there on the codes must rise
  // strictly.
  for (size_t i = 2; i < codes.size(); ++i) EXPECT_LT(codes[i - 1], codes[i]);
}

class LookupCommandTest : public DocumentTest {};

TEST_F(LookupCommandTest, ReplacesTheOutputBoxAndNotifies) {
  struct Counter : DocumentObserver {
    int changes = 0;
    void ControlsChanged() override { ++changes; }
  } counter;
  doc.observer = &counter;
  doc.Text2.text = QStringLiteral("old output");
  platform.input_answers.push_back(QStringLiteral("65"));
  LookupIntoOutput(doc);
  EXPECT_EQ(doc.Text2.text,
            kHead + QStringLiteral("065\tA\r\n") + kGlyphHead + QStringLiteral("065\tA\r\n"));
  EXPECT_EQ(counter.changes, 1);

  // The first call used up the only queued answer. A cancel still replaces the old output, with an
  // empty text, and still notifies.
  LookupIntoOutput(doc);  // cancelled
  EXPECT_EQ(doc.Text2.text, QString());
  EXPECT_EQ(counter.changes, 2);
  // The counter ends with this body while doc belongs to the fixture, so doc must not keep
  // pointing at it.
  doc.observer = nullptr;
}

}  // namespace
