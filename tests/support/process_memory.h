// SPDX-License-Identifier: GPL-3.0-or-later
// This process's memory figures from /proc/self, for tests and benchmarks that bound or
// report peak memory.
#pragma once

#include <fstream>
#include <string>

// A field of /proc/self/status in kB (VmRSS, VmHWM), or -1.
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// Resets the peak resident size (VmHWM) to the current one; false where unsupported.
inline bool ResetPeakMemory() {
  std::ofstream clear_refs("/proc/self/clear_refs");
  clear_refs << "5";
  clear_refs.flush();
  return static_cast<bool>(clear_refs) && StatusKb("VmHWM") >= 0;
}
