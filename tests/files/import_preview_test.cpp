// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel's model: the live preview in the overlay, moving it, confirming as the
// plain operation does, cancelling without a trace, and the remembered settings.
#include "files/import_preview.h"

#include "editing/canvas_input.h"
#include "editing/modes.h"
#include "editing/typing.h"
#include "files/file_test_support.h"
#include "files/picture_import.h"
#include "files/typeable_dither.h"
#include "settings/settings_store.h"

namespace {

class ImportPreviewTest : public FileTest {
 protected:
  void SetUp() override {
    SettingsStore().remove(QStringLiteral("last_import"));
    SelectModeButton(doc, ButtonOfMode(kFreeMode));
    // A 30 x 20 picture: a black block in the top-left quarter, a gray ramp elsewhere.
    QImage image(30, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        const int g = x < 10 && y < 8 ? 0 : (x * 8 + y * 3) % 256;
        image.setPixel(x, y, qRgb(g, g, g));
      }
    }
    path = Path(QStringLiteral("pic.png"));
    ASSERT_TRUE(image.save(path));
  }
  // Whether the overlay shows dot (X, Y) in ink.
  bool Shown(int X, int Y) const {
    const RgbColor c = settings.DotColor;
    return doc.overlay.Image().pixel(4 * X - 2, 4 * Y - 2) ==
           qRgb(GetRed(c), GetGreen(c), GetBlue(c));
  }
  ImportSettings Dithered() const {
    ImportSettings s;
    s.dither = DitherMethod::kAtkinson;
    s.threshold = 150;
    return s;
  }

  QString path;
};

TEST_F(ImportPreviewTest, ThePreviewShowsTheDotsWithoutChangingThePicture) {
  const MemoryImage before = doc.ScreenMemory;
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  EXPECT_TRUE(doc.import_preview.active);
  EXPECT_EQ(doc.import_preview.at, QPoint(1, 1));
  EXPECT_EQ(doc.ScreenMemory, before);
  EXPECT_TRUE(Shown(1, 1));
  EXPECT_TRUE(Shown(10, 8));
  EXPECT_TRUE(Shown(16, 1)) << "gray 120";
  EXPECT_FALSE(Shown(17, 1)) << "gray 128";
}

TEST_F(ImportPreviewTest, ConfirmingPlacesWhatTheOneCallImportPlaces) {
  // The panel's way: open, change the settings, move, confirm.
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  ASSERT_EQ(ChangeImportSettings(doc, Dithered()), std::nullopt);
  MoveImportPreview(doc, 5, 3);
  CommitImportPreview(doc);
  EXPECT_FALSE(doc.import_preview.active);
  EXPECT_TRUE(doc.overlay.IsEmpty());
  EXPECT_EQ(doc.Text2.text, QStringLiteral("图片已插入。"));
  const MemoryImage by_panel = doc.ScreenMemory;

  // The command line's way.
  doc.ScreenMemory.fill(0);
  ImportChoice choice;
  choice.settings = Dithered();
  choice.at = QPoint(6, 4);
  ASSERT_EQ(ImportPictureWith(doc, path, choice), std::nullopt);
  EXPECT_EQ(MemoryDiff(by_panel, doc.ScreenMemory), "");
  EXPECT_NE(by_panel, MemoryImage{});
}

TEST_F(ImportPreviewTest, EachChangeShowsTheDotsOfAFreshComputation) {
  SelectModeButton(doc, ButtonOfMode(kFrameMode));
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  const ImportPreview& p = doc.import_preview;
  const auto fresh = [&](const GrayPicture& picture) {
    return DotsForPlacement(picture, p.settings, doc.ScreenMemory, doc.settings, doc.settings.Mode,
                            p.at.x(), p.at.y())
        .dots;
  };
  // Each step changes the settings of the one before, as the panel's controls do.
  struct Step {
    const char* what;
    void (*change)(ImportSettings&);
  };
  const Step steps[] = {
      {"photo start",
       [](ImportSettings& s) {
         s.dither = DitherMethod::kFloydSteinberg;
         s.linear = true;
         s.gamma = 1.3;
       }},
      {"threshold", [](ImportSettings& s) { s.threshold = 100; }},
      {"typeable only", [](ImportSettings& s) { s.typeable_only = true; }},
      {"threshold again", [](ImportSettings& s) { s.threshold = 150; }},
      {"sharpened", [](ImportSettings& s) { s.sharpen = 50; }},
      {"Atkinson", [](ImportSettings& s) { s.dither = DitherMethod::kAtkinson; }},
      {"automatic threshold", [](ImportSettings& s) { s.auto_threshold = true; }},
      {"not typeable only", [](ImportSettings& s) { s.typeable_only = false; }},
      {"brightness", [](ImportSettings& s) { s.brightness = -30; }},
  };
  ImportSettings s = p.settings;
  for (const Step& step : steps) {
    step.change(s);
    SetImportSettings(doc, s);
    EXPECT_EQ(p.dots.dots, fresh(p.picture)) << step.what;
    EXPECT_EQ(p.threshold, EffectiveThreshold(ToneLevels(p.picture, s), s)) << step.what;
  }
  // Another picture of the same size with the same settings: its own dots.
  GrayPicture other = p.picture;
  for (float& level : other.level) level = 255.0f - level;
  for (float& own : other.own) own = 255.0f - own;
  SetImportPicture(doc, s, other);
  EXPECT_EQ(p.dots.dots, fresh(other));
}

TEST_F(ImportPreviewTest, CancellingLeavesEverythingAsItWas) {
  doc.ScreenMemory[20] = 0x81;
  doc.Text2.text = QStringLiteral("before");
  const MemoryImage before = doc.ScreenMemory;
  const QImage canvas = doc.Screen.Image();
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  ASSERT_EQ(ChangeImportSettings(doc, Dithered()), std::nullopt);
  ImportSettings fitted = Dithered();
  fitted.fit = FitMode::kScreen;
  ASSERT_EQ(ChangeImportSettings(doc, fitted), std::nullopt);
  EXPECT_FALSE(doc.overlay.IsEmpty());
  CancelImportPreview(doc);
  EXPECT_FALSE(doc.import_preview.active);
  EXPECT_FALSE(doc.PlacingPicture);
  EXPECT_TRUE(doc.overlay.IsEmpty());
  EXPECT_EQ(doc.ScreenMemory, before);
  EXPECT_EQ(doc.Screen.Image(), canvas);
  EXPECT_EQ(doc.Text2.text, QStringLiteral("before"));
  EXPECT_EQ(LastImportSettings(), std::nullopt) << "nothing remembered from a cancelled import";
}

TEST_F(ImportPreviewTest, DraggingMovesAndAClickPlacesOnTheClickedDot) {
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  platform.tick = doc.PickTime + 1000;
  const auto at = [](int X) { return 4.0 * X - 2.0; };
  ScreenMouseDown(doc, kLeftButton, at(3), at(3));
  ScreenMouseMove(doc, kLeftButton, at(6), at(5));
  ScreenMouseUp(doc, kLeftButton, at(6), at(5));
  EXPECT_TRUE(doc.import_preview.active) << "a drag only moves";
  EXPECT_EQ(doc.import_preview.at, QPoint(4, 3));
  EXPECT_EQ(doc.ScreenMemory, MemoryImage{});
  // The arrow keys move by one dot.
  ScreenKeyDown(doc, kKeyLeft);
  ScreenKeyDown(doc, kKeyDown);
  EXPECT_EQ(doc.import_preview.at, QPoint(3, 4));
  // A click without movement places the top-left pixel on the clicked dot.
  ScreenMouseDown(doc, kLeftButton, at(40), at(12));
  ScreenMouseUp(doc, kLeftButton, at(40), at(12));
  EXPECT_FALSE(doc.import_preview.active);
  EXPECT_TRUE(GetBit(doc.ScreenMemory, DotBit(40, 12)));
  EXPECT_TRUE(GetBit(doc.ScreenMemory, DotBit(49, 19)));
  EXPECT_FALSE(GetBit(doc.ScreenMemory, DotBit(39, 12)));
}

TEST_F(ImportPreviewTest, EachPictureStartsPlainAndTheLastSettingsAreRemembered) {
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  ImportSettings s = Dithered();
  s.fit = FitMode::kArea;
  s.invert = true;
  ASSERT_EQ(ChangeImportSettings(doc, s), std::nullopt);
  CommitImportPreview(doc);
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  EXPECT_EQ(doc.import_preview.settings, ImportSettings());
  ASSERT_TRUE(LastImportSettings().has_value());
  EXPECT_EQ(*LastImportSettings(), s);
}

TEST_F(ImportPreviewTest, FewerUntypeableBytesNeverMore) {
  SelectModeButton(doc, ButtonOfMode(kSingleLoopMode));
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  MoveImportPreviewTo(doc, 20, 11);
  const int before = doc.import_preview.untypeable;
  ReduceUntypeable(doc);
  EXPECT_LE(doc.import_preview.untypeable, before);
  EXPECT_FALSE(doc.import_preview.settings.auto_threshold);
}

}  // namespace

TEST_F(ImportPreviewTest, TheSlowMethodShowsItsQuickStartUntilItsSearchArrives) {
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  ImportSettings best;
  best.dither = DitherMethod::kBest;
  best.linear = true;
  ASSERT_EQ(ChangeImportSettings(doc, best), std::nullopt);
  const ImportPreview& p = doc.import_preview;
  ASSERT_TRUE(p.refining);
  ImportSettings quick = best;
  quick.dither = DitherMethod::kFloydSteinberg;
  const DotMask start = ComputeDots(p.picture, quick);
  const DotMask searched = ComputeDots(p.picture, best);
  ASSERT_NE(start.dots, searched.dots);
  EXPECT_EQ(p.dots.dots, start.dots);

  // A result for an older state of the preview is dropped; the current one is shown.
  SetImportRefinedDots(doc, p.generation - 1, searched);
  EXPECT_TRUE(p.refining);
  EXPECT_EQ(p.dots.dots, start.dots);
  SetImportRefinedDots(doc, p.generation, searched);
  EXPECT_FALSE(p.refining);
  EXPECT_EQ(p.dots.dots, searched.dots);

  // Confirmed before the search is done, the search's dots are placed all the same.
  MoveImportPreview(doc, 1, 0);
  ASSERT_TRUE(p.refining);
  CommitImportPreview(doc);
  const MemoryImage by_panel = doc.ScreenMemory;
  doc.ScreenMemory.fill(0);
  ImportChoice choice;
  choice.settings = best;
  choice.at = QPoint(2, 1);
  ASSERT_EQ(ImportPictureWith(doc, path, choice), std::nullopt);
  EXPECT_EQ(MemoryDiff(by_panel, doc.ScreenMemory), "");

  // Stopped, the quick start is what is placed.
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  ASSERT_EQ(ChangeImportSettings(doc, best), std::nullopt);
  KeepQuickImportDots(doc);
  EXPECT_FALSE(doc.import_preview.refining);
  EXPECT_EQ(doc.import_preview.dots.dots, start.dots);
}

TEST_F(ImportPreviewTest, ShownAsTheCalculatorShowsItEmptyBytesShowTheFill) {
  SelectModeButton(doc, ButtonOfMode(kFrameMode));
  ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
  // The 30 x 20 picture fills frame rows 7 to 26 from column 65; row 31 stays empty. Its
  // first byte (dots 65 to 72) shows the fill character 48's dots 67 and 68.
  EXPECT_FALSE(Shown(67, 31));
  ShowImportAsCalculator(doc, true);
  EXPECT_TRUE(Shown(67, 31));
  EXPECT_TRUE(Shown(68, 31));
  EXPECT_FALSE(Shown(65, 31));
  EXPECT_FALSE(Shown(69, 31));
  // Nothing is written by looking.
  ShowImportAsCalculator(doc, false);
  EXPECT_FALSE(Shown(67, 31));
  EXPECT_EQ(doc.ScreenMemory[168], 0);
}
