// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the guide, and the place remembered per list.
#include <gtest/gtest.h>

#include "guide/guide_fixture.h"
#include "guide/guide_progress.h"
#include "guide/guide_session.h"
#include "settings/settings_store.h"

namespace {

// "3" the entry to type, "c10" the check step after entry 10, "end" finished.
std::string Where(const GuideProgress& p) {
  // Finished is asked first, so a finished guide reads "end" whatever the other calls report.
  if (p.Finished()) return "end";
  if (p.Checking()) return "c" + std::to_string(p.Done());
  return std::to_string(p.Current());
}

TEST(GuideProgressTest, ChecksAfterEveryTenthEntryAndAfterTheLast) {
  GuideProgress p(23);
  std::vector<std::string> seen{Where(p)};
  // 23 entries and the checks after 10, 20 and 23 make 26 places, so the 26th step reaches the end
  // and the last two must leave it there.
  for (int i = 0; i < 28; ++i) {
    p.Next();
    seen.push_back(Where(p));
  }
  const std::vector<std::string> expected{
      "1",  "2",  "3",  "4",  "5",  "6",  "7",   "8",  "9",  "10", "c10", "11",  "12",  "13", "14",
      "15", "16", "17", "18", "19", "20", "c20", "21", "22", "23", "c23", "end", "end", "end"};
  EXPECT_EQ(seen, expected);
}

TEST(GuideProgressTest, BackAndJump) {
  GuideProgress p(30);
  p.Back();
  EXPECT_EQ(Where(p), "1") << "nothing before the first entry";
  // Nine steps reach entry 10 and the tenth its check.
  for (int i = 0; i < 10; ++i) p.Next();
  ASSERT_EQ(Where(p), "c10");
  p.Back();
  EXPECT_EQ(Where(p), "10") << "from the check step back to the entry just done";
  // Entry 10 is to be typed again, so it no longer counts as done.
  EXPECT_EQ(p.Done(), 9);
  p.JumpTo(25);
  EXPECT_EQ(Where(p), "25");
  EXPECT_EQ(p.Done(), 24);
  // Jumps are held within 1 to the entry count, here 30.
  p.JumpTo(99);
  EXPECT_EQ(Where(p), "30");
  p.JumpTo(0);
  EXPECT_EQ(Where(p), "1");
  p.Restore(20, true);
  EXPECT_EQ(Where(p), "c20");
  // The check flag is dropped because 21 is neither a multiple of ten nor the last entry; 21 done
  // then means entry 22 is next.
  p.Restore(21, true);
  EXPECT_EQ(Where(p), "22") << "no check step after entry 21";
  p.Restore(500, false);
  EXPECT_EQ(Where(p), "end");
  // Back from the end goes straight to the last entry and passes over its check step.
  p.Back();
  EXPECT_EQ(Where(p), "30");
}

TEST(GuideProgressTest, ElapsedTimeReads) {
  EXPECT_EQ(FormatElapsed(0), QStringLiteral("0:00"));
  EXPECT_EQ(FormatElapsed(65'400), QStringLiteral("1:05"));
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the hours appear only when there are some.
  EXPECT_EQ(FormatElapsed(3'725'000), QStringLiteral("1:02:05"));
  EXPECT_EQ(FormatElapsed(-5), QStringLiteral("0:00"));
}

class GuideResumeTest : public DocumentTest {
 protected:
  // Places are kept in the settings store beyond a session, so each test starts with none.
  void SetUp() override { SettingsStore().remove(QStringLiteral("guide")); }
  void Step(GuideSession& s, int n) {
    for (int i = 0; i < n; ++i) s.Next();
  }
};

TEST_F(GuideResumeTest, TheSameListOffersToContinueWhereItStopped) {
  doc.ScreenMemory[150] = 0x3C;
  {
    GuideSession first(GuideListFor(doc));
    EXPECT_FALSE(first.ResumeOffer());
    Step(first, 13);  // 10 entries, the check, 2 more
    first.AddTime(90'000);
    first.Save();
    EXPECT_EQ(first.Progress().Current(), 13);
  }
  GuideSession again(GuideListFor(doc));
  ASSERT_TRUE(again.ResumeOffer());
  // The offer counts entries done, so 12 here goes with entry 13 as the current one.
  EXPECT_EQ(*again.ResumeOffer(), 12);
  EXPECT_EQ(again.Progress().Current(), 1) << "nothing moves before the user answers";
  again.AcceptResume();
  EXPECT_EQ(again.Progress().Current(), 13);
  EXPECT_EQ(again.Progress().ElapsedMs(), 90'000);
}

TEST_F(GuideResumeTest, AChangedListStartsAtTheBeginning) {
  doc.ScreenMemory[150] = 0x3C;
  {
    // Save is not called in this block, so the place must reach the store without it by the time
    // the session is gone.
    GuideSession first(GuideListFor(doc));
    Step(first, 5);
  }
  // One changed byte in the input block makes a different list, which has no stored place; setting
  // it back to 0 below brings the first list and its place back.
  doc.ScreenMemory[151] = 0x01;
  GuideSession changed(GuideListFor(doc));
  EXPECT_FALSE(changed.ResumeOffer());
  EXPECT_EQ(changed.Progress().Current(), 1);
  doc.ScreenMemory[151] = 0;
  GuideSession back(GuideListFor(doc));
  ASSERT_TRUE(back.ResumeOffer()) << "the first list's place is still kept";
  EXPECT_EQ(*back.ResumeOffer(), 5);
}

TEST_F(GuideResumeTest, DecliningOrAStepStartsAfreshAndAFinishedListIsNotOffered) {
  {
    GuideSession first(GuideListFor(doc));
    Step(first, 7);
  }
  {
    GuideSession declined(GuideListFor(doc));
    ASSERT_TRUE(declined.ResumeOffer());
    // Declining also forgets the stored place, which is why the next session offers nothing.
    declined.DeclineResume();
    EXPECT_EQ(declined.Progress().Current(), 1);
  }
  EXPECT_FALSE(GuideSession(GuideListFor(doc)).ResumeOffer());
  {
    GuideSession next(GuideListFor(doc));
    Step(next, 3);
  }
  {
    GuideSession stepped(GuideListFor(doc));
    ASSERT_TRUE(stepped.ResumeOffer());
    stepped.Next();  // answering by going on declines
    // The step counts from entry 1, not from the stored 3 entries.
    EXPECT_EQ(stepped.Progress().Current(), 2);
    // More than the 100 entries and 10 checks need, so the guide surely ends.
    Step(stepped, 200);
    EXPECT_TRUE(stepped.Progress().Finished());
  }
  EXPECT_FALSE(GuideSession(GuideListFor(doc)).ResumeOffer());
}

TEST_F(GuideResumeTest, StoredTimesOutOfRangeAreClamped) {
  const struct {
    const char* stored;
    int64_t read;
  } rows[] = {
      {"9223372036854775807", 36000000000},  // 2^63 - 1
      {"-9223372036854775808", 0},
      {"36000000001", 36000000000},
      {"5000", 5000},
      {"five", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    // The number of entries done is stored as well, so that the key holds a place to load.
    SettingsStore().setValue(QStringLiteral("guide/places/k/done"), 2);
    SettingsStore().setValue(QStringLiteral("guide/places/k/elapsed_ms"),
                             QString::fromLatin1(row.stored));
    const std::optional<GuidePlace> place = LoadGuidePlace(QStringLiteral("k"));
    ASSERT_TRUE(place);
    EXPECT_EQ(place->elapsed_ms, row.read);
    GuideProgress progress(10);
    progress.SetElapsedMs(place->elapsed_ms);
    progress.AddTime(int64_t{1} << 62);  // the next tick of the clock cannot overflow
    EXPECT_LE(progress.ElapsedMs(), int64_t{36000000000});
    // Together with the upper bound this shows that the sum stops at the cap and does not wrap to
    // a negative time.
    EXPECT_GE(progress.ElapsedMs(), place->elapsed_ms);
  }
}

TEST_F(GuideResumeTest, OnlyTheMostRecentListsAreKept) {
  // The loop runs once more than the number kept, so exactly one list has to go, and it must be
  // list0, the oldest.
  for (int i = 0; i <= kGuidePlacesKept; ++i) {
    SaveGuidePlace(QStringLiteral("list%1").arg(i), {3, false, 0});
  }
  EXPECT_FALSE(LoadGuidePlace(QStringLiteral("list0")));
  EXPECT_TRUE(LoadGuidePlace(QStringLiteral("list1")));
  EXPECT_TRUE(LoadGuidePlace(QStringLiteral("list%1").arg(kGuidePlacesKept)));
}

}  // namespace
