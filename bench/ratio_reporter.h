// A console reporter that remembers each benchmark's time per iteration, so a benchmark
// program can print ratios measured in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that saved output stays plain text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds_[run.benchmark_name()] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double Seconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

  // Prints "label: a / b = ratio" when both were measured.
  void PrintRatio(const char* label, const std::string& a, const std::string& b) const {
    const double ta = Seconds(a);
    const double tb = Seconds(b);
    if (ta > 0 && tb > 0) std::printf("%-48s %10.2f\n", label, ta / tb);
  }

 private:
  std::map<std::string, double> seconds_;
};
