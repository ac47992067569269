// SPDX-License-Identifier: GPL-3.0-or-later
// Photo-like pictures made row by row, so a benchmark can write one of any size without
// holding it: smooth shading in both directions, grain, and a few hard-edged round shapes,
// in colour. Every pixel depends on its place only, so the same size gives the same picture.
#pragma once

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class PhotoRows {
 public:
  PhotoRows(int width, int height) : width_(width), height_(height) {
    const double pi = 3.14159265358979;
    across_.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width;
      across_[static_cast<size_t>(x)] =
          static_cast<int>(70 * std::sin(2 * pi * 1.3 * u) + 25 * std::sin(2 * pi * 7.1 * u));
    }
    down_.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
      const double v = static_cast<double>(y) / height;
      down_[static_cast<size_t>(y)] =
          static_cast<int>(60 * std::cos(2 * pi * 0.9 * v) + 20 * std::sin(2 * pi * 5.3 * v));
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }

  // Row y as 3 bytes a pixel, red, green, blue.
  void Rgb(int y, uint8_t* out) const {
    const int dy = down_[static_cast<size_t>(y)];
    // Three discs: a dark one, a bright one, a reddish one.
    const Disc discs[] = {{0.30, 0.40, 0.18, -90, -90, -80},
                          {0.70, 0.55, 0.22, 80, 85, 90},
                          {0.55, 0.20, 0.10, 70, -40, -50}};
    int from[3], to[3];
    for (int d = 0; d < 3; ++d) {
      const double cy = discs[d].y * height_, r = discs[d].r * std::min(width_, height_);
      const double h = r * r - (y - cy) * (y - cy);
      const double half = h > 0 ? std::sqrt(h) : -1;
      from[d] = h > 0 ? static_cast<int>(discs[d].x * width_ - half) : 1;
      to[d] = h > 0 ? static_cast<int>(discs[d].x * width_ + half) : 0;
    }
    for (int x = 0; x < width_; ++x) {
      const int base = 128 + across_[static_cast<size_t>(x)] + dy;
      const int grain = static_cast<int>(Hash(x, y) % 41) - 20;
      int r = base + grain + 10, g = base + grain, b = base + grain - 15;
      for (int d = 0; d < 3; ++d) {
        if (x >= from[d] && x <= to[d]) {
          r += discs[d].dr;
          g += discs[d].dg;
          b += discs[d].db;
        }
      }
      out[3 * x] = Clamp(r);
      out[3 * x + 1] = Clamp(g);
      out[3 * x + 2] = Clamp(b);
    }
  }

  // The whole picture, for sizes that fit in memory.
  QImage Image() const {
    QImage image(width_, height_, QImage::Format_RGB888);
    for (int y = 0; y < height_; ++y) Rgb(y, image.scanLine(y));
    return image;
  }

 private:
  struct Disc {
    double x, y, r;  // centre and radius, as shares of the picture
    int dr, dg, db;  // what the disc adds to each channel
  };
  static uint32_t Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
  }
  static uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

  int width_, height_;
  std::vector<int> across_, down_;
};
