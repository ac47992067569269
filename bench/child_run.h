// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a measurement in a forked child, so that each run starts from a fresh process and
// its peak resident memory (VmHWM) is its own; the child sends back what it measured.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "support/process_memory.h"

struct ChildResult {
  bool ran = false;  // the child ended normally and reported
  bool ok = false;   // what it measured worked
  double seconds = 0;
  long start_kb = 0;  // resident size when the measurement began
  long peak_kb = 0;   // peak resident size by its end
  char note[240] = {};
};

// Forks; the child runs `measure`, which fills the result (its seconds, ok and note), and
// the start and peak sizes are taken around it unless `measure` sets them itself.
inline ChildResult RunInChild(const std::function<void(ChildResult&)>& measure) {
  int fds[2];
  ChildResult result;
  if (pipe(fds) != 0) return result;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    close(fds[0]);
    ChildResult r;
    ResetPeakMemory();
    r.start_kb = StatusKb("VmRSS");
    measure(r);
    if (r.peak_kb == 0) r.peak_kb = StatusKb("VmHWM");
    r.ran = true;
    const ssize_t written = write(fds[1], &r, sizeof r);
    _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  close(fds[1]);
  ChildResult got;
  const ssize_t n = read(fds[0], &got, sizeof got);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (n == static_cast<ssize_t>(sizeof got) && WIFEXITED(status)) result = got;
  return result;
}

inline void SetNote(ChildResult& r, const std::string& text) {
  std::snprintf(r.note, sizeof r.note, "%s", text.c_str());
}
