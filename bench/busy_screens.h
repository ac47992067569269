// SPDX-License-Identifier: GPL-3.0-or-later
// One MemRedraw of a busy screen, the yardstick the canvas benchmarks are measured against:
// a started document in the free mode and 16 random screens to draw in turn.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "document/canvas_render.h"
#include "document/document.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "null_platform.h"

struct BusyScreens {
  Settings settings;
  NullPlatform platform;
  Document doc{settings, platform};
  std::vector<MemoryImage> screens;

  BusyScreens() {
    StartUp(doc);
    SelectModeButton(doc, ButtonOfMode(kFreeMode));  // the whole screen is writable
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> byte(0, 255);
    screens.resize(16);
    for (MemoryImage& m : screens) std::generate(m.begin(), m.end(), [&] { return byte(rng); });
  }
};

inline BusyScreens& TheBusyScreens() {
  static BusyScreens f;
  return f;
}

inline void BM_MemRedraw(benchmark::State& state) {
  BusyScreens& f = TheBusyScreens();
  size_t i = 0;
  for (auto _ : state) {
    f.doc.ScreenMemory = f.screens[i++ % f.screens.size()];
    MemRedraw(f.doc, 0);
    benchmark::DoNotOptimize(f.doc.Screen.Image().constBits());
  }
}
