// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli mistake: the slip behind a seen calculator screen, and the entries that write
// given dots.
#include <gtest/gtest.h>

#include <QDir>

#include "cli/cli_process.h"
#include "screen/screen_memory.h"

namespace {

// Returns void because ASSERT needs it. A failure leaves only this helper and the caller goes on.
// The file closes on return, so a command started afterwards sees all of it.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// The block's byte i is 10 + i; entries 53 to 55 type the control characters.
std::vector<uint8_t> Codes() {
  // Index i belongs to entry i + 1, so codes[52] is entry 53.
  std::vector<uint8_t> codes;
  for (int i = 0; i < 100; ++i) codes.push_back(static_cast<uint8_t>(10 + i));
  codes[52] = 104;
  codes[53] = 152;
  codes[54] = 104;
  return codes;
}

// The screen of a calculator holding `codes`: display byte i shows place (i - 28) mod 100.
QByteArray Screen(const std::vector<uint8_t>& codes) {
  // Byte 28 shows place 0, as do 128 and 228. Byte 0 gives -28, whose remainder is negative in
  // C++; adding 100 and taking the remainder again makes it 72, which is entry 73.
  QByteArray screen(kMemorySize, '\0');
  for (int i = 0; i < kMemorySize; ++i) {
    const size_t place = static_cast<size_t>(((i - 28) % 100 + 100) % 100);
    // Places past the end of a short list show as 0, and codes past the hundredth have no place
    // and drop out.
    screen[i] = static_cast<char>(place < codes.size() ? codes[place] : 0);
  }
  return screen;
}

// Holds pic.ldm, the memory that was meant to be typed, against which each test sets a seen screen
// or a dot. Its block has plain 10 + i throughout, also at entries 53 to 55, where Codes() has the
// control characters 104, 152 and 104 that the typed entries carry instead.
class CliMistakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QByteArray memory(kMemorySize, '\0');
    for (int i = 0; i < 100; ++i) memory[128 + i] = static_cast<char>(10 + i);
    WriteBytes(Path("pic.ldm"), memory);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  CliRun Mistake(const QStringList& args) const {
    return RunCli(QStringList{QStringLiteral("mistake"), Path("pic.ldm")} + args);
  }
  QTemporaryDir dir;
};

// Builds the screen each slip would leave and expects the command to find its way back to the
// slip.
TEST_F(CliMistakeTest, NamesTheSlipOnALineOfItsOwn) {
  const struct {
    const char* slip;
    std::vector<uint8_t> codes;
    const char* first_differing;
  } cases[] = {
      {"skipped 23",
       [] {
         // Index 22 is entry 23. All later codes move one place forward and the last place becomes
         // 0, so the first difference is at 23.
         auto c = Codes();
         c.erase(c.begin() + 22);
         return c;
       }(),
       "23\tSPACE  = [CONST 18] + 1\t[SHIFT 7 1 8] + 1"},
      {"doubled 40",
       [] {
         // Entry 40 is typed twice. Place 40 still holds the right code, so the first difference
         // is entry 41, not 40.
         auto c = Codes();
         c.insert(c.begin() + 39, c[39]);
         return c;
       }(),
       "41\t2\t2"},
      {"swapped 23 24",
       [] {
         auto c = Codes();
         // Only the two swapped places differ, and the earlier one is listed first.
         std::swap(c[22], c[23]);
         return c;
       }(),
       "23\tSPACE  = [CONST 18] + 1\t[SHIFT 7 1 8] + 1"},
      {"wrong 56",
       [] {
         auto c = Codes();
         // One place differs: entry 56 holds 1 where 10 + 55 = 65 is expected.
         c[55] = 1;
         return c;
       }(),
       "56\tA\tALPHA (-)"},
  };
  for (const auto& c : cases) {
    WriteBytes(Path("seen.ldm"), Screen(c.codes));
    const CliRun run = Mistake({QStringLiteral("--seen"), Path("seen.ldm")});
    ASSERT_EQ(run.exit_code, 0) << c.slip << run.err.constData();
    const QStringList lines = run.Out().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A count, at least one differing entry and the slip make three lines at the least; the
    // indexing below needs them.
    ASSERT_GE(lines.size(), 3) << c.slip;
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("differing entries: "))) << c.slip;
    EXPECT_EQ(lines[1], QString::fromUtf8(c.first_differing)) << c.slip;
    EXPECT_EQ(lines.last(), QString::fromLatin1(c.slip));
  }
}

TEST_F(CliMistakeTest, TheScreenOfACheckStepAndScreensNoSlipExplains) {
  std::vector<uint8_t> codes = Codes();
  // Cut first, then erase: 29 codes are left, as when one of 30 entries was skipped. The other way
  // round, entry 31 would move in and fill the gap.
  codes.resize(30);
  codes.erase(codes.begin() + 22);
  WriteBytes(Path("seen.ldm"), Screen(codes));
  CliRun run = Mistake({QStringLiteral("--seen"), Path("seen.ldm"), QStringLiteral("--after"),
                        QStringLiteral("30")});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.Out().endsWith(QStringLiteral("\nskipped 23\n"))) << run.out.constData();
  // Entries 23 to 29 hold the code of their neighbour and entry 30 is empty, which makes 8.
  EXPECT_TRUE(run.Out().startsWith(QStringLiteral("differing entries: 8 ")));

  // One stray dot in one copy of entry 1's byte; longer files are read from their start.
  QByteArray seen = Screen(Codes());
  // Byte 28 is one of several places that show entry 1. Flipping its lowest bit changes one copy
  // and leaves the others right, which no typing slip can do.
  seen[28] = static_cast<char>(seen[28] ^ 1);
  WriteBytes(Path("seen.ldm"), seen + QByteArray(100, 'x'));
  run = Mistake({QStringLiteral("--seen"), Path("seen.ldm")});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Out(), QStringLiteral("differing entries: 1 (1 dots)\n"
                                      "1\tCONST 10\tSHIFT 7 1 0\n"
                                      "no single skipped, doubled, swapped or wrong entry "
                                      "explains the difference\n"));

  // Without --after the whole list of 100 entries is taken as typed.
  WriteBytes(Path("seen.ldm"), Screen(Codes()));
  run = Mistake({QStringLiteral("--seen"), Path("seen.ldm")});
  EXPECT_EQ(run.Out(),
            QStringLiteral("the screen is as expected after entry 100: no entry differs\n"));
}

TEST_F(CliMistakeTest, DotsNameTheirEntries) {
  // A row has 96 / 8 = 12 bytes and dots count from 1. So 65,7 is byte 6 * 12 + 8 = 80, place 52,
  // entry 53; 65,20 is byte 236, place 208 mod 100 = 8, entry 9. The answers come in the order of
  // the arguments.
  const CliRun run =
      Mistake({QStringLiteral("--dot"), QStringLiteral("65,7"), QStringLiteral("--dot"),
               QStringLiteral("65,20"), QStringLiteral("--dot=40,12"), QStringLiteral("--dot"),
               QStringLiteral("1,1")});
  ASSERT_EQ(run.exit_code, 0) << run.err.constData();
  // Entry 9 types 18, "n", which has no keys of its own.
  EXPECT_EQ(run.Out().toStdString(),
            "65,7\t53\tlog(\tlog(\n"                              // frame, control
            "65,20\t9\tn  = [CONST 15] + 3\t[SHIFT 7 1 5] + 3\n"  // frame
            "40,12\t9\tn  = [CONST 15] + 3\t[SHIFT 7 1 5] + 3\n"  // own row
            "1,1\t73\to  = [\xC3\xB7] + 3\t[\xC3\xB7] + 3\n");    // a copy
}

// Wrong arguments give 2 and unreadable screens give 1. The conflict of --seen with --dot is found
// first, so its file "x" need not exist.
TEST_F(CliMistakeTest, UsageErrorsAndUnreadableScreens) {
  const struct {
    QStringList args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{}, 2, "give either --seen SEEN.ldm or --dot X,Y"},
      {{QStringLiteral("--seen"), QStringLiteral("x"), QStringLiteral("--dot"),
        QStringLiteral("1,1")},
       2,
       "give either"},
      {{QStringLiteral("--dot"), QStringLiteral("97,1")}, 2, "--dot must be X,Y"},
      {{QStringLiteral("--seen"), QStringLiteral("x"), QStringLiteral("--after"),
        QStringLiteral("101")},
       2,
       "--after must be"},
      {{QStringLiteral("--seen"), QStringLiteral("missing.ldm")}, 1, "missing.ldm: no such file"},
      {{QStringLiteral("--seen"), QStringLiteral("short.ldm")}, 1, "holds 10 bytes"},
  };
  WriteBytes(Path("short.ldm"), QByteArray(10, '\0'));
  for (const auto& c : cases) {
    QStringList args = c.args;
    // Names ending in .ldm become paths in the temporary folder; other words, such as "x" or
    // "97,1", stay as they are.
    for (QString& a : args) {
      if (a.endsWith(QStringLiteral(".ldm"))) a = dir.filePath(a);
    }
    const CliRun run = Mistake(args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.message;
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.message))) << run.err.constData();
    // Errors go to standard error only, so a script that reads the output gets no half answer.
    EXPECT_TRUE(run.out.isEmpty());
  }
}

}  // namespace
