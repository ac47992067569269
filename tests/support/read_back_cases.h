// SPDX-License-Identifier: GPL-3.0-or-later
// The table of synthetic photos the screen reading is measured on, from easy to hard, each
// with the share of dots it must get right when the window is found and when its corners
// are given.
#pragma once

#include <vector>

#include "support/photo_synth.h"

// Pairs a photo scene with the picture to show and the share of dots the reading has to reach.
// ReadBackCases builds the rows that carry real goals, starting from a mild scene and changing a
// few faults at a time before combining them. ReadBackLimitCases goes past those ranges with a
// goal of 0, so its rows cannot miss their goal. Both only describe photos; SynthesizePhoto turns
// a scene into pixels.
struct ReadBackCase {
  const char* name;
  PhotoScene scene;
  bool negative;      // the busy picture's negative, mostly ink
  double found_goal;  // share of dots right, window found
};

inline std::vector<ReadBackCase> ReadBackCases() {
  auto scene = [](double coverage) {
    PhotoScene s;
    s.width = 3200;
    s.height = 2400;
    s.coverage = coverage;
    s.blur_gaps = 0.5;
    s.noise = 2;
    s.jpeg_quality = 90;
    return s;
  };
  std::vector<ReadBackCase> cases;
  auto add = [&](const char* name, PhotoScene s, bool negative, double goal) {
    // The seed follows the row's position, so rows differ in noise, and inserting a row changes
    // the noise of those after it. The scene is a copy, so the caller's seed stays as it was.
    s.seed = static_cast<uint32_t>(cases.size() + 1);
    cases.push_back({name, s, negative, goal});
  };
  PhotoScene s = scene(0.5);
  add("front-on, half the width", s, false, 1.0);
  add("front-on, negative", s, true, 1.0);
  // Starting again from scene() drops the faults set for the row before; without it they would
  // carry over.
  s = scene(0.34);
  add("front-on, a third of the width", s, false, 1.0);
  // 640 of 3200 pixels for 99 pitches, about 6.5 pixels per dot pitch.
  s = scene(0.2);
  add("small: 20 % of the width", s, false, 1.0);
  s = scene(0.8);
  add("large: 80 % of the width", s, false, 1.0);
  s = scene(0.5);
  s.rotation = 15;
  add("turned 15°", s, false, 1.0);
  s = scene(0.45);
  s.rotation = -15;
  s.tilt_x = 10;
  add("turned -15°, tilted 10°", s, true, 1.0);
  s = scene(0.5);
  s.tilt_y = 10;
  s.shift = {0.1, -0.05};
  add("tilted 10° sideways, off centre", s, false, 1.0);
  s = scene(0.5);
  s.blur_gaps = 1.5;
  add("blur 1.5 gaps", s, false, 1.0);
  s = scene(0.34);
  s.noise = 8;
  add("sensor noise 8", s, false, 1.0);
  s = scene(0.34);
  s.jpeg_quality = 60;
  s.noise = 4;
  add("JPEG quality 60", s, true, 1.0);
  s = scene(0.5);
  s.tilt_x = 25;
  // On a grid of 96 x 31 = 2976 dots, 0.998 allows at most 5 wrong dots.
  add("tilted 25° back", s, false, 0.998);
  s = scene(0.5);
  s.tilt_y = 25;
  add("tilted 25° sideways", s, true, 0.998);
  s = scene(0.45);
  s.tilt_x = 18;
  s.tilt_y = -18;
  add("tilted 18° both ways", s, false, 0.998);
  s = scene(0.5);
  s.gradient = 2;
  add("light 2 : 1", s, false, 0.998);
  s = scene(0.5);
  s.gradient = 2;
  // Angles turn from right towards down, as y grows downwards, so 100 points almost straight down.
  s.gradient_angle = 100;
  add("light 2 : 1 downwards, negative", s, true, 0.998);
  s = scene(0.5);
  s.glare = 70;
  add("glare spot", s, false, 0.998);
  s = scene(0.5);
  s.glare = 70;
  // About 15 pitches across and 22 down, which lies on the solid block at the left of the busy
  // picture.
  s.glare_at = {0.15, 0.6};
  add("glare spot on the solid block", s, false, 0.998);
  s = scene(0.34);
  s.rotation = 10;
  s.tilt_x = 15;
  s.blur_gaps = 1;
  s.gradient = 2;
  s.glare = 60;
  s.noise = 4;
  s.jpeg_quality = 60;
  add("everything, moderate", s, false, 0.998);
  s = scene(0.2);
  s.rotation = 15;
  s.tilt_x = 25;
  s.blur_gaps = 1.5;
  s.gradient = 2;
  s.glare = 60;
  s.noise = 6;
  s.jpeg_quality = 60;
  add("everything at its limit, small", s, false, 0.998);
  s = scene(0.6);
  s.rotation = -15;
  s.tilt_y = 25;
  s.blur_gaps = 1.5;
  s.gradient = 2;
  s.gradient_angle = 200;
  s.glare = 60;
  s.glare_at = {0.7, 0.3};
  s.noise = 6;
  s.jpeg_quality = 60;
  add("everything at its limit, negative", s, true, 0.998);
  return cases;
}

// Beyond the goals, for the table only: where the reading starts to fail.
inline std::vector<ReadBackCase> ReadBackLimitCases() {
  std::vector<ReadBackCase> cases;
  PhotoScene s;
  s.width = 3200;
  s.height = 2400;
  s.blur_gaps = 0.5;
  s.noise = 2;
  s.jpeg_quality = 90;
  // s stays the unchanged baseline; each row works on a fresh copy. Unlike in ReadBackCases, the
  // seed keeps its default of 1.
  PhotoScene c = s;
  // 384 pixels for 99 pitches, under 4 pixels per dot pitch.
  c.coverage = 0.12;
  cases.push_back({"beyond: 12 % of the width", c, false, 0});
  c = s;
  c.coverage = 0.4;
  c.blur_gaps = 3;
  cases.push_back({"beyond: blur 3 gaps", c, false, 0});
  c = s;
  c.coverage = 0.5;
  // At the spot's centre the display's green goes from 190 to 340 and is cut to 255, while ink
  // rises from 52 to 202, so contrast shrinks.
  c.glare = 150;
  cases.push_back({"beyond: glare that saturates", c, false, 0});
  c = s;
  c.coverage = 0.5;
  c.tilt_x = 40;
  cases.push_back({"beyond: tilted 40°", c, false, 0});
  c = s;
  c.coverage = 0.25;
  c.jpeg_quality = 30;
  c.noise = 10;
  cases.push_back({"beyond: JPEG 30, noise 10, small", c, true, 0});
  return cases;
}
