// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's state: the display memory, its canvas, the lettering text with its
// cursor, the flags, and the state of the controls that commands change. Commands are free
// functions taking a Document; the window mirrors this state and forwards events.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

#include "document/edit_history.h"
#include "document/generator_inputs.h"
#include "document/import_preview_state.h"
#include "lettering/text_page.h"
#include "platform/platform.h"
#include "screen/canvas_overlay.h"
#include "screen/dot_pattern.h"
#include "screen/pixel_canvas.h"
#include "screen/screen_memory.h"
#include "screen/tool_state.h"
#include "settings/settings.h"

class CanvasTool;

// What the window shows of the model besides the canvas.
struct MainControls {
  int mode_button = 0;  // which of Option1 (0) to (3) is selected
  bool check2_enabled = true;
  bool check2_checked = false;
  bool preview_enabled = true;   // Command5 and mPreview
  bool generate_enabled = true;  // Command6 and mGenerate
  bool import_enabled = true;    // Command4
  bool timer_running = false;    // Timer1
  bool canvas_enabled = true;
  QString caption = QStringLiteral("Lumidot");
  // Enabled state of the settings dialog's "使用按键字体" box, set by the key generator.
  bool check3_enabled = true;
};

// The output box Text2.
struct OutputBox {
  QString text;
  QString font_name = QStringLiteral("宋体");
  // What the generator read for the list shown; nothing when the box holds no list (a
  // lookup result, an import prompt, the text at start).
  std::optional<GeneratorInputs> made_from;
};

// Receives what the model wants the window to do.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  virtual void CanvasRefreshed(const QRect& dirty) { (void)dirty; }
  // Controls, captions or the output box changed.
  virtual void ControlsChanged() {}
  virtual void FocusCanvas() {}
  // Places the special-character window beside the main window and shows it.
  virtual void ShowCharInputWindow() {}
  virtual void HideCharInputWindow() {}
  // A short note on what a command did (saved, exported, imported).
  virtual void StatusMessage(const QString& text) { (void)text; }
  // The undo history moved: a step was added, undone or redone, or the document was saved;
  // the modified flag may have changed with it.
  virtual void HistoryChanged() {}
};

// The edit in progress (document/edit_scope.h).
struct OpenEdit {
  int depth = 0;          // Begins not yet ended; the edit is open while above 0
  bool check = false;     // an inner part asked for the InputBlock's check on commit
  bool records = true;    // false while undo or redo puts a state back
  bool by_mouse = false;  // opened by a press on the canvas, ended by the last release
};

struct Document {
  Document(Settings& settings_ref, Platform& platform_ref)
      : settings(settings_ref), platform(platform_ref) {}

  Settings& settings;
  Platform& platform;

  MemoryImage ScreenMemory{};
  PixelCanvas Screen;
  TextPage TextGrid;
  uint8_t CursorCol = 0;
  uint8_t CursorRow = 0;
  bool CursorShown = false;
  bool canvas_has_focus = false;

  // The preview of the whole calculator screen is shown (Command5 reads "返回", its tag "1").
  bool previewing = false;
  // The guide grid of the picture modes is on the canvas; any full repaint takes it away.
  bool grid_shown = false;

  bool AutoCheck = false;
  bool KeyFontPresent = false;
  bool PlacingPicture = false;
  QString CurrentFile;
  // Why the last write of a file failed, in the system's words ("No space left on device");
  // the message box says only that it failed.
  QString LastWriteError;

  // The imported picture waiting for its placement click (only its top-left 96 x 31 pixels,
  // composited over white), its full size and the moment the file was chosen.
  QImage PendingPicture;
  int PicWidth = 0;
  int PicHeight = 0;
  uint32_t PickTime = 0;

  // The canvas tools: the one in use, its drag, the mirror axes, the selection, and what they
  // show above the picture.
  DrawingTool tool = DrawingTool::kPen;
  // What the pen and the fill paint with the left button.
  DotPattern pattern = DotPattern::kSolid;
  ToolDrag drag;
  Symmetry symmetry;
  Selection selection;
  // The dots last copied or cut from a selection, and where their top-left dot was.
  DotBlock copied;
  QPoint copied_at;
  // The picture of `copied` put on the clipboard, to tell it from another program's.
  QImage copied_picture;
  // "透明粘贴": a paste writes its set dots only.
  bool transparent_paste = false;
  CanvasOverlay overlay;

  // The import panel's picture while the panel is open.
  ImportPreview import_preview;
  // The tools that take the canvas's mouse while the import panel's picture is shown
  // (import_preview.active) and while a picture waits for its placement click
  // (PlacingPicture); the import sets them when it starts either.
  CanvasTool* import_preview_tool = nullptr;
  CanvasTool* placement_tool = nullptr;

  MainControls controls;
  OutputBox Text2;
  // The undo steps, the modified flag (history.Modified()), the edit in progress and the
  // history position the autosave file holds (-1: none written).
  EditHistory history;
  OpenEdit edit;
  int autosaved_position = 0;

  DocumentObserver* observer = nullptr;

  // Shows what was painted since the last refresh.
  void Refresh() {
    if (!Screen.HasDirty()) return;
    const QRect dirty = Screen.TakeDirty();
    if (observer) observer->CanvasRefreshed(dirty);
  }
  // Shows what changed in the overlay since its last refresh.
  void RefreshOverlay() {
    if (!overlay.HasDirty()) return;
    const QRect dirty = overlay.TakeDirty();
    if (observer) observer->CanvasRefreshed(dirty);
  }
  void NotifyControls() {
    if (observer) observer->ControlsChanged();
  }
  void ShowStatus(const QString& text) {
    if (observer) observer->StatusMessage(text);
  }
  bool Previewing() const { return previewing; }
  // Command5's tag and caption, which follow the preview state.
  QString Command5Tag() const { return previewing ? QStringLiteral("1") : QStringLiteral("0"); }
  QString Command5Caption() const {
    return previewing ? QCoreApplication::translate("Document", "返回")
                      : QCoreApplication::translate("Document", "预览");
  }
};
