// SPDX-License-Identifier: GPL-3.0-or-later
// One editor session without a window: a started-up Document on the headless platform, set
// up as the user would set it with the mode buttons and the settings dialog, on which the
// command line runs the editor's own commands.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cli/headless_platform.h"
#include "cli/import_options.h"
#include "cli/lettering_text.h"
#include "document/document.h"
#include "files/png_export.h"
#include "keys/make_typeable.h"
#include "picture/picture_rows.h"
#include "settings/settings.h"

// Whether the editor, given `path` by name, would import it as a picture rather than open it.
bool IsPictureFile(const QString& path);

// What the command line sets before its command runs.
struct SessionOptions {
  DrawingMode mode = kFrameMode;     // the mode button selected
  std::optional<QString> fill;       // the fill-character box
  QStringList ctrl;                  // the control-character boxes; two of them tick "two"
  std::optional<QString> separator;  // the separator box, chosen when given
  bool short_const_conv = false;     // "K"/"D" for "CONST "/"CONV "
  bool key_font = false;             // the key font counts as installed, so it is used
};

class Session {
 public:
  explicit Session(const SessionOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Document& doc() { return doc_; }

  // Each command gives the message the editor would show when it fails, or nothing.

  // "打开(&O)" with `path` chosen in its dialog.
  std::optional<QString> OpenMemory(const QString& path);
  // "导入图片" with `path` chosen, then the picture placed on dot (X, Y).
  std::optional<QString> ImportPictureAt(const QString& path, int X, int Y,
                                         DecodeStatus* status = nullptr,
                                         const DecodeLimits& limits = {});
  // The import with the choices of `options`: the plain one as above, others through the
  // import pipeline as the import panel's "确定" places them. The decoder's reason for a
  // failure goes to `status` when given.
  std::optional<QString> ImportPicture(const QString& path, const ImportOptions& options,
                                       DecodeStatus* status = nullptr);
  // "导出位图" to `path`.
  std::optional<QString> ExportBitmapTo(const QString& path);
  // "导出 PNG" to `path` with the command line's choices.
  std::optional<QString> ExportPngTo(const QString& path, const PngExportOptions& options);
  // "导出按键(文本)" to `path`.
  std::optional<QString> ExportKeysTo(const QString& path);
  // "保存(&S)" to `path`.
  std::optional<QString> SaveMemoryTo(const QString& path);
  // Why the last failed write failed, in the system's words.
  const QString& LastWriteError() const { return doc_.LastWriteError; }

  // Makes every byte of the block typeable (free drawing: nothing); what it changed.
  TypeableFix MakeTypeable();

  // "输出按键": the output box's text afterwards.
  QString GenerateKeyList();
  // Whether the last list was written in key letters (the key font) rather than names.
  bool KeyFontOutput() const;

  // Types `lines` on the lettering page: ASCII on the keyboard, other codes as the
  // special-character window types them, Enter between lines.
  void TypeLines(const std::vector<TextLine>& lines);

 private:
  Settings settings_;
  HeadlessPlatform platform_;
  Document doc_;
};
