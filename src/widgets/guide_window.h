// SPDX-License-Identifier: GPL-3.0-or-later
// "逐条输入": a window that walks the user through the key list of the current picture or
// lettering page, one entry at a time, with drawn key caps, the next entries, a checkpoint
// screen, a check step every ten entries, the time spent and the place kept per list.
// Keyboard only: Space, Enter or Right go on, Backspace or Left go back, Alt+J jumps.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "document/document.h"
#include "guide/guide_session.h"
#include "screen/pixel_canvas.h"
#include "widgets/checkpoint_view.h"

class QLabel;
class MistakePanel;
class QScrollArea;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

// Draws one entry's key caps, scaled down to fit the width.
class KeyCapsView : public QWidget {
  Q_OBJECT

 public:
  explicit KeyCapsView(int cap_height, QWidget* parent = nullptr);
  void SetKeying(const EntryKeying& keying);
  const EntryKeying& Keying() const { return keying_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int cap_height_;
  EntryKeying keying_;
};

class GuideWindow : public QWidget {
  Q_OBJECT

 public:
  GuideWindow(Document& doc, QWidget* parent = nullptr);
  ~GuideWindow() override;

  // Builds the list afresh from the document and the settings; when it is the list already
  // shown, the place stays.
  void Reload();

  const GuideSession& Session() const { return *session_; }
  // The checkpoint screen shown on the right (its canvas, zoom and marks).
  CheckpointView* Checkpoint() const { return checkpoint_; }
  // "大图": the checkpoint screen fills the window.
  bool BigScreen() const { return big_; }
  // "找错": clicks on the checkpoint screen mark dots, the panel shows what they say.
  bool FindingMistake() const { return finding_; }
  // "从照片检查…": asks for a photo of the calculator and checks it against the checkpoint
  // shown; a photo dropped on the window or pasted into it (Ctrl+V) is checked the same way.
  void CheckPhoto();
  void CheckPhotoAt(const QString& path);
  void CheckPhotoImage(const QImage& image);
  // The dots a photo showed otherwise than the checkpoint, marked in 找错.
  void MarkDifferingDots(const std::vector<int>& dots);
  // Moves the clock: the time since the last tick counts as time spent, up to kIdleMs after
  // the last step.
  void Tick();
  static constexpr int64_t kIdleMs = 5 * 60 * 1000;

 signals:
  // The banner's "修正图片": the window makes the picture typeable, then reloads the guide.
  void FixPictureRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Next();
  void Back();
  void JumpToBox();
  void Accept();
  void Decline();
  // Shows the session's state.
  void Sync();
  void SaveGeometry();
  void PlaceFirstTime();

  // Drops and Ctrl+V check photos.
  void SetUpPhotoCheck();
  // Whether the list shown can be checked from a photo (not the lettering page).
  bool CanCheckPhoto() const;

  // The checkpoint's tools: zoom, 大图 and 找错.
  QWidget* MakeCheckpointTools();
  bool CheckpointKey(QKeyEvent* event);
  void ShowCheckpointLarge();
  void SetBigScreen(bool on);
  void SetFindingMistake(bool on);
  void ShowMistake();
  void ShowCheckValue();
  void PickMistake(int entry);

  Document& doc_;
  std::unique_ptr<GuideSession> session_;
  uint32_t last_tick_ = 0;
  uint32_t last_step_ = 0;

  QLabel* position_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* time_ = nullptr;
  QSpinBox* jump_ = nullptr;
  QLabel* step_ = nullptr;
  QLabel* name_ = nullptr;
  KeyCapsView* caps_ = nullptr;
  QLabel* note_ = nullptr;
  QWidget* offer_buttons_ = nullptr;
  QLabel* next_heading_ = nullptr;
  std::array<QLabel*, 3> next_names_{};
  std::array<KeyCapsView*, 3> next_caps_{};
  CheckpointView* checkpoint_ = nullptr;
  QScrollArea* checkpoint_area_ = nullptr;
  QWidget* top_bar_ = nullptr;
  class UntypeableBanner* banner_ = nullptr;
  QWidget* entry_column_ = nullptr;
  QWidget* hint_ = nullptr;
  QPushButton* big_button_ = nullptr;
  QPushButton* mistake_button_ = nullptr;
  QPushButton* photo_button_ = nullptr;
  MistakePanel* mistake_panel_ = nullptr;
  QLabel* zoom_label_ = nullptr;
  bool big_ = false;
  bool finding_ = false;
  int shown_ = 0;  // the entry after which the checkpoint screen is shown
  QLabel* checkpoint_caption_ = nullptr;
  QTimer* clock_ = nullptr;
};
