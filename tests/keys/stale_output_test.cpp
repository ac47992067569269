// SPDX-License-Identifier: GPL-3.0-or-later
// The output box's list goes stale when what the generator reads changes, and only then;
// a lookup result or an import prompt is never stale; copying a stale list says so.
#include "keys/stale_output.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "document/dots.h"
#include "editing/editing.h"
#include "editing/lookup_command.h"
#include "editing/modes.h"
#include "editing/typing.h"
#include "files/picture_import.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"
#include "lettering/lookup.h"
#include "support/document_fixture.h"

namespace {

// Checks when OutputStale() turns true after a list was generated. Each test makes a list with
// GenerateKeys(), changes the document or the settings, and asks again. In the picture modes
// GenerateKeys() switches between editing and the preview, so GenerateAndReturn() calls it twice
// to end up editing with the list still in the box. The fixture is also the document's observer,
// which is how the message of CopyAllText() reaches `statuses`.
class StaleOutputTest : public DocumentTest, public DocumentObserver {
 protected:
  StaleOutputTest() { doc.observer = this; }
  void StatusMessage(const QString& text) override { statuses.append(text); }
  // F6 into the preview and F6 back: the list stays, made from what the block holds.
  void GenerateAndReturn() {
    GenerateKeys(doc);
    ASSERT_TRUE(doc.Previewing());
    GenerateKeys(doc);
    ASSERT_FALSE(doc.Previewing());
  }
  QStringList statuses;
};

TEST_F(StaleOutputTest, EachKindOfChangeAfterF6) {
  struct Case {
    const char* name;
    // The index given to SelectModeButton(): 3 is lettering, 0 and 1 are picture modes.
    int mode_button;  // where F6 ran
    std::function<void(Document&)> change;
    bool stale;
  };
  // The rows come in contrasts. A dot set and cleared again leaves the list fresh, so what counts
  // is the content and not the number of edits. The fill character matters to a picture list but
  // not to a lettering list, while the separator matters to both.
  const Case cases[] = {
      {"nothing", 0, [](Document&) {}, false},
      {"a dot in the frame", 0, [](Document& d) { DrawDotR(d, 70, 20); }, true},
      {"a dot set and cleared again", 0,
       [](Document& d) {
         DrawDotR(d, 70, 20);
         CleanDotR(d, 70, 20);
       },
       false},
      {"the fill character", 0, [](Document& d) { d.settings.FillChar = 65; }, true},
      {"a control character", 0, [](Document& d) { d.settings.CtrlChars[1] = 150; }, true},
      {"the third control character", 0, [](Document& d) { d.settings.CtrlChars[2] = 150; }, true},
      {"the separator", 0, [](Document& d) { d.settings.KeySeparator = QStringLiteral(", "); },
       true},
      {"K and D", 0, [](Document& d) { d.settings.ShortConstConv = true; }, true},
      {"the key font", 0, [](Document& d) { d.settings.UseKeyFont = true; }, true},
      {"the colour scheme", 0, [](Document& d) { d.settings.DotColor = kEsPlusDotColor; }, false},
      {"frame to single loop, same bytes", 0, [](Document& d) { SelectModeButton(d, 1); }, false},
      {"picture to lettering", 0, [](Document& d) { SelectModeButton(d, 3); }, true},
      {"a shift of the picture", 1, [](Document& d) { ShiftPicture(d, 1, 0); }, true},
      {"a typed character", 3, [](Document& d) { ScreenKeyPress(d, 'A'); }, true},
      {"the fill character in lettering", 3, [](Document& d) { d.settings.FillChar = 65; }, false},
      {"the separator in lettering", 3,
       [](Document& d) { d.settings.KeySeparator = QStringLiteral(", "); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the defaults for each row; otherwise a setting changed by one row, such as
    // UseKeyFont, would still be in force in the next.
    settings = Settings();
    Restart();
    SelectModeButton(doc, c.mode_button);
    ClearPicture(doc);
    DrawDotR(doc, 80, 10);  // a block that is not empty, so a shift moves something
    // Lettering does not enter the preview, so one call makes the list and there is nothing to
    // return from.
    if (c.mode_button == 3) {
      ScreenKeyPress(doc, 'B');
      GenerateKeys(doc);
    } else {
      GenerateAndReturn();
    }
    ASSERT_FALSE(doc.Text2.text.isEmpty());
    // The list must be fresh before the change, or a stale result afterwards could not be put down
    // to it.
    ASSERT_FALSE(OutputStale(doc));
    c.change(doc);
    EXPECT_EQ(OutputStale(doc), c.stale);
    // F6 makes it fresh again (in the picture modes it enters the preview).
    GenerateKeys(doc);
    EXPECT_FALSE(OutputStale(doc));
    // Leaves the preview, so that the row ends in editing.
    if (doc.Previewing()) GenerateKeys(doc);
  }
}

TEST_F(StaleOutputTest, ALookupOrAnImportPromptIsNeverStale) {
  GenerateAndReturn();
  // Makes the list stale first, so that the lookup is seen to end that state.
  DrawDotR(doc, 70, 20);
  ASSERT_TRUE(OutputStale(doc));
  LookupIntoOutput(doc);
  EXPECT_FALSE(OutputStale(doc));
  // A new position, because the dot at 70, 20 is already set and drawing it again would change
  // nothing.
  DrawDotR(doc, 71, 20);
  EXPECT_FALSE(OutputStale(doc));

  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("p.png"));
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::black);
  ASSERT_TRUE(image.save(picture));
  // Puts a generated list back into the box, so that the prompt replaces a list that could go
  // stale.
  GenerateAndReturn();
  ASSERT_TRUE(LoadPendingPicture(doc, picture));
  EXPECT_EQ(doc.Text2.text, QStringLiteral("请点击屏幕设置图片的左上角..."));
  DrawDotR(doc, 72, 20);
  EXPECT_FALSE(OutputStale(doc));
}

TEST_F(StaleOutputTest, CopyingAStaleListSaysSo) {
  GenerateAndReturn();
  CopyAllText(doc);
  EXPECT_EQ(platform.clipboard, doc.Text2.text);
  EXPECT_TRUE(statuses.isEmpty());
  DrawDotR(doc, 70, 20);
  // Taken before the copy: if copying generated the list anew, the clipboard would differ from
  // this text.
  const QString before = doc.Text2.text;
  CopyAllText(doc);
  EXPECT_EQ(platform.clipboard, before) << "the list as shown is still copied";
  // The first copy added no message, so this one belongs to the stale copy.
  ASSERT_EQ(statuses.size(), 1);
  EXPECT_EQ(statuses[0], QStringLiteral("复制的清单已过期，按 F6 重新生成"));
}

}  // namespace
