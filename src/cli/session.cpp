// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the settings dialog's boxes, typing and the key commands of a headless session.
#include "cli/session.h"

#include "dialogs/options_model.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "editing/typing.h"
#include "files/bitmap_export.h"
#include "files/key_files.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"

Session::Session(const SessionOptions& options)
    : platform_(options.key_font), doc_(settings_, platform_) {
  StartUp(doc_);

  // The settings dialog, opened once and set box by box.
  OptionsModel dialog(doc_);
  dialog.Form_Load();
  if (options.fill) dialog.SetText1(*options.fill);
  if (!options.ctrl.isEmpty()) {
    dialog.SetCheck1(options.ctrl.size() == 2);
    for (int i = 0; i < options.ctrl.size(); ++i) dialog.SetCtrlChr(i, options.ctrl[i]);
  }
  dialog.SetCheck2(options.short_const_conv);
  if (options.separator) {
    dialog.SetText2(*options.separator);
    dialog.SelectOption2(2);
  }

  SelectModeButton(doc_, options.mode_button);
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
