// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with the chosen settings, typing and the key commands of a headless session.
#include "cli/session.h"

#include "dialogs/options_model.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "editing/typing.h"
#include "files/bitmap_export.h"
#include "files/key_files.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"

// Starts one headless document, writes the chosen options into its settings and runs commands on
// it. StartUp comes first, the options follow, and the mode is selected last, when the settings
// are already in place. GenerateKeyList leaves its result in doc_.Text2, whose font KeyFontOutput
// then reads, so the list must be generated before that question means anything.
Session::Session(const SessionOptions& options)
    : platform_(options.key_font), doc_(settings_, platform_) {
  StartUp(doc_);

  // The settings the dialog's boxes would give; codes the command line has checked.
  Settings& s = doc_.settings;
  if (options.fill) {
    if (const std::optional<uint8_t> v = ParseCode(*options.fill)) s.FillChar = *v;
  }
  if (!options.ctrl.isEmpty()) {
    // Two codes turn the third character off; one or three leave it on, and a position without a
    // valid code keeps its earlier value.
    s.UseThirdCtrlChar = options.ctrl.size() != 2;
    for (int i = 0; i < options.ctrl.size() && i < 3; ++i) {
      if (const std::optional<uint8_t> v = ParseCode(options.ctrl[i])) s.CtrlChars[i] = *v;
    }
  }
  s.ShortConstConv = options.short_const_conv;
  if (options.separator) s.KeySeparator = *options.separator;

  SelectMode(doc_, options.mode);
}

std::optional<QString> Session::ExportKeysTo(const QString& path) {
  if (ExportKeysTextTo(doc_, path)) return std::nullopt;
  return SaveFailedText();
}

TypeableFix Session::MakeTypeable() { return MakeDocumentTypeable(doc_); }

QString Session::GenerateKeyList() {
  GenerateKeys(doc_);
  return doc_.Text2.text;
}

bool Session::KeyFontOutput() const { return doc_.Text2.font_name == kKeyFontFamily; }

void Session::TypeLines(const std::vector<TextLine>& lines) {
  for (size_t r = 0; r < lines.size(); ++r) {
    // Enter goes before every line but the first, so three lines take two Enters and none follows
    // the last.
    if (r > 0) ScreenKeyPress(doc_, 13);
    for (const uint8_t code : lines[r]) {
      if (code >= 32 && code <= 126) {
        ScreenKeyPress(doc_, code);
      } else {
        InsertChr(doc_, code);
      }
    }
  }
}
