// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up in its fixed order.
#include "editing/startup.h"

#include "document/canvas_render.h"
#include "editing/modes.h"
#include "lettering/char_table.h"
#include "lettering/glyph_font.h"

// Replaces the whole settings object first, since that assignment would wipe any field set before
// it, then puts the document into kFrameMode with zeroed memory. The mode is set before the canvas
// calls.
void StartUp(Document& doc) {
  Settings& s = doc.settings;
  s = Settings();
  s.CtrlChars = {104, 152, 104};
  s.UseThirdCtrlChar = true;
  s.FillChar = 48;
  s.DotColor = kEsDotColor;
  s.BackColor = kEsBackColor;
  s.ShortConstConv = false;
  TheCharTable();
  TheGlyphFont();
  s.Mode = kFrameMode;
  s.KeySeparator = QStringLiteral("\r\n");
  doc.ScreenMemory.fill(0);
  ClearCanvas(doc);
  AvaiArea(doc, false);
  s.UseKeyFont = false;
  doc.PlacingPicture = false;
  doc.AutoCheck = false;
  doc.KeyFontPresent = doc.platform.FontFamilyInstalled(kKeyFontFamily);
  // The installed-font test has the last word, replacing the false set above.
  s.UseKeyFont = doc.KeyFontPresent;
  doc.NotifyControls();
}
