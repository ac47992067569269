// SPDX-License-Identifier: GPL-3.0-or-later
// Named pipes that the code under test must never open for reading: while a PipeWatch is
// alive it checks them every few milliseconds, and a pipe that someone has opened for
// reading gets a writer that closes at once, which ends the read. So the fault shows as
// opened() instead of a test that waits for ever.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class PipeWatch {
 public:
  // Makes a named pipe at each path and starts watching them.
  explicit PipeWatch(const QStringList& paths) {
    for (const QString& p : paths) {
      paths_.push_back(QFile::encodeName(p));
      made_ = mkfifo(paths_.back().constData(), 0600) == 0 && made_;
    }
    thread_ = std::thread([this] {
      while (!stop_) {
        for (const QByteArray& p : paths_) {
          // Opening the writing end without waiting works only while a reader has it open.
          const int fd = open(p.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) {
            opened_ = true;
            close(fd);
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~PipeWatch() {
    stop_ = true;
    thread_.join();
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;

  bool made() const { return made_; }
  bool opened() const { return opened_; }

 private:
  std::vector<QByteArray> paths_;
  bool made_ = true;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread thread_;
};
