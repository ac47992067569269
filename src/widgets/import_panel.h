// SPDX-License-Identifier: GPL-3.0-or-later
// "导入图片": the panel beside the canvas while a picture is being imported. Its controls set
// the import's size, orientation, tone and dithering; the canvas shows the result at once.
// Decoding runs on a worker thread with a progress bar and a stop button.
#pragma once

#include <QDockWidget>
#include <QSize>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "document/document.h"
#include "picture/import_settings.h"
#include "picture/picture_decoder.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class StatusText;

class ImportPanel : public QDockWidget {
  Q_OBJECT

 public:
  ImportPanel(Document& doc, QWidget* parent = nullptr);
  ~ImportPanel() override;

  // Starts importing the picture at `path`: decodes it (on the worker) and shows the panel.
  // With `or_memory` (a file whose name says nothing of its kind) a file that does not
  // decode as a picture is handed on by NotAPicture instead of being reported.
  void OpenPicture(const QString& path, bool or_memory = false);
  // The same for the placement click of the lettering mode: the decoded top-left part is
  // handed on by PendingPictureDecoded; the panel shows only the progress of a long decode.
  void OpenPendingPicture(const QString& path, bool or_memory = false);
  // Starts importing a picture from the clipboard.
  void OpenImage(const QImage& image);
  // Mirrors the model: the controls, the counts, hidden once the preview has closed.
  void Sync();
  // Whether a decode is running.
  bool Busy() const { return worker_.joinable() && !done_; }
  // Waits for a running decode and the slow method's search, and takes their results (for
  // tests and for closing).
  void Finish();

 signals:
  // "确定" or Enter: the window places the result as one undo step.
  void CommitRequested();
  // A file opened with `or_memory` that is no picture: the window opens it as screen memory.
  void NotAPicture(const QString& path);
  // The picture of OpenPendingPicture, chosen at `pick_time`.
  void PendingPictureDecoded(const QString& path, const DecodedPicture& picture,
                             uint32_t pick_time);

 public slots:
  void Cancel();
  void Centre();
  void ReduceUntypeable();
  void ApplyLastSettings();
  void StopDecoding();
  // Stops the slow method's search: the quick start shown is what "确定" places.
  void StopRefining();

 protected:
  void keyPressEvent(class QKeyEvent* event) override;
  void closeEvent(class QCloseEvent* event) override;

 private:
  ImportSettings SettingsFromControls() const;
  void ShowSettings(const ImportSettings& s);
  void ControlChanged();
  // The controls that `s` leaves in use.
  void EnableFor(const ImportSettings& s);
  // Applies `s`, decoding again on the worker when the size or orientation changed.
  void Apply(const ImportSettings& s);
  struct NewPicture {
    bool pending = false;  // for the lettering mode's placement click
    bool or_memory = false;
    // A large picture decoded fitted: its start is then proposed by its content.
    bool propose = false;
  };
  void StartDecode(const QString& path, std::optional<ImportSettings> settings, NewPicture how);
  void DecodeDone(int job);
  void ShowBusy(bool busy);
  // The slow method's search runs on its own thread while the preview asks for it.
  struct RefineJob;
  void SyncRefining();
  void EndRefining();
  void FinishRefining();
  void RefineDone(const std::shared_ptr<RefineJob>& job);

  Document& doc_;
  bool syncing_ = false;
  QComboBox* size_ = nullptr;
  QSpinBox* scale_ = nullptr;
  QSlider* threshold_slider_ = nullptr;
  QSpinBox* threshold_ = nullptr;
  QCheckBox* auto_ = nullptr;
  QSpinBox* brightness_ = nullptr;
  QSpinBox* contrast_ = nullptr;
  QDoubleSpinBox* gamma_ = nullptr;
  QCheckBox* invert_ = nullptr;
  QComboBox* dither_ = nullptr;
  QCheckBox* serpentine_ = nullptr;
  QCheckBox* typeable_ = nullptr;
  QLabel* source_ = nullptr;
  QCheckBox* linear_ = nullptr;
  QCheckBox* keep_lines_ = nullptr;
  QSpinBox* sharpen_ = nullptr;
  QComboBox* rotate_ = nullptr;
  QComboBox* flip_ = nullptr;
  QCheckBox* as_calculator_ = nullptr;
  StatusText* count_ = nullptr;
  QString count_text_;         // what count_ shows
  int shown_untypeable_ = -1;  // the counts count_text_ was made from
  int shown_entries_ = -1;
  QString shown_path_;  // the picture source_ names
  QSize shown_size_;
  QProgressBar* progress_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* ok_ = nullptr;
  QTimer* poll_ = nullptr;
  QLabel* refine_label_ = nullptr;
  QPushButton* refine_stop_ = nullptr;

  // The worker's job: a picture opened, or decoded again for new settings.
  struct Job;
  std::thread worker_;
  std::shared_ptr<Job> job_;
  std::atomic<bool> done_{true};
  int job_id_ = 0;
  std::unique_ptr<QTemporaryDir> clipboard_dir_;
  std::thread refine_worker_;
  std::shared_ptr<RefineJob> refine_;
};
