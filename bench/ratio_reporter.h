// SPDX-License-Identifier: GPL-3.0-or-later
// A console reporter that keeps every repetition's time per iteration, so a benchmark program
// can print medians and ratios measured in the same run, each with its spread.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// The median of a list (the mean of the two middle values for an even count); 0 when empty.
inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Runs every benchmark `repetitions` times in a shuffled order unless the command line says
// otherwise, so that each repetition of a pair runs close in time to its partner and a busy
// machine slows both alike. Call instead of benchmark::Initialize.
inline void InitializeRepeated(int* argc, char** argv, int repetitions = 9) {
  static std::vector<std::string> added;
  static std::vector<char*> args;
  bool given = false;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) given = true;
  }
  args.assign(argv, argv + *argc);
  if (!given) {
    added = {"--benchmark_repetitions=" + std::to_string(repetitions),
             "--benchmark_enable_random_interleaving=true"};
    for (std::string& a : added) args.push_back(a.data());
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
}

// The k-th repetition of `a` over the k-th of `b` when both ran as often, else the ratio of
// their medians (none when either is missing).
inline std::vector<double> PairedRatios(const std::vector<double>& ta,
                                        const std::vector<double>& tb) {
  std::vector<double> ratios;
  if (ta.empty() || tb.empty()) return ratios;
  if (ta.size() == tb.size()) {
    for (size_t i = 0; i < ta.size(); ++i) {
      if (tb[i] > 0) ratios.push_back(ta[i] / tb[i]);
    }
  } else if (MedianOf(tb) > 0) {
    ratios.push_back(MedianOf(ta) / MedianOf(tb));
  }
  return ratios;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Which time the medians and ratios use: wall-clock (or manual) time, or CPU time (of the
  // process when a benchmark asks for MeasureProcessCPUTime).
  enum class Clock { kReal, kCpu };

  // Colours only on a terminal, so that saved output stays plain text.
  explicit RatioReporter(Clock clock = Clock::kReal)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), clock_(clock) {}

  // Keeps the repetitions and shows only their aggregates (median, mean, spread) when a
  // benchmark was repeated, every run otherwise.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
        const double t =
            clock_ == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        seconds_[NameOf(run)].push_back(t / benchmark::GetTimeUnitMultiplier(run.time_unit));
      }
      if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  // Every repetition's seconds per iteration, in the order they ran.
  const std::vector<double>& Repetitions(const std::string& name) const {
    static const std::vector<double> kNone;
    auto it = seconds_.find(name);
    return it == seconds_.end() ? kNone : it->second;
  }

  // The median over the repetitions; 0 when the benchmark did not run.
  double Seconds(const std::string& name) const { return MedianOf(Repetitions(name)); }

  // Prints "label  median  (min–max, n repetitions)" of a's time over b's when both were
  // measured. With as many repetitions of both, the ratios are those of the k-th repetition
  // of a over the k-th of b (run close together); otherwise the ratio of the two medians.
  void PrintRatio(const char* label, const std::string& a, const std::string& b) const {
    const std::vector<double> ratios = Ratios(a, b);
    if (ratios.empty()) return;
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-48s %10.2f  (%.2f-%.2f, n=%zu)\n", label, MedianOf(ratios), *lo, *hi,
                ratios.size());
  }

  // Prints "label  median  (min–max)" of a benchmark's seconds, scaled (1e3 for ms).
  void PrintTime(const char* label, const std::string& name, double scale = 1e3,
                 const char* unit = "ms") const {
    const std::vector<double>& t = Repetitions(name);
    if (t.empty()) return;
    const auto [lo, hi] = std::minmax_element(t.begin(), t.end());
    std::printf("%-48s %10.3f %s  (%.3f-%.3f)\n", label, MedianOf(t) * scale, unit, *lo * scale,
                *hi * scale);
  }

  std::vector<double> Ratios(const std::string& a, const std::string& b) const {
    return PairedRatios(Repetitions(a), Repetitions(b));
  }

 private:
  // The name without the "/repeats:N" a benchmark's own repetition count adds.
  static std::string NameOf(const Run& run) {
    std::string name = run.benchmark_name();
    const size_t at = name.find("/repeats:");
    if (at != std::string::npos) {
      const size_t end = name.find('/', at + 1);
      name.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return name;
  }

  Clock clock_;
  std::map<std::string, std::vector<double>> seconds_;
};
