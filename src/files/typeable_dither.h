// SPDX-License-Identifier: GPL-3.0-or-later
// Typeable-only dithering: the import's dots chosen byte by byte, so that every byte of the
// typed block that the picture reaches takes a value the calculator can type. The picture's
// dots are laid over the dots already drawn, as the import lays them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "lettering/allowed_bytes.h"
#include "picture/dither_stages.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

// A byte of the block that a placed result reaches.
struct ReachedByte {
  int byte = 0;          // its memory index
  uint8_t existing = 0;  // its value before the import
  uint8_t covered = 0;   // the dots the result reaches, high bit leftmost
  // The result's cell behind each dot, leftmost first; -1 where the result has none.
  std::array<int, 8> cell{-1, -1, -1, -1, -1, -1, -1, -1};

  // The existing dots stay; dots the result does not reach stay as they are.
  ByteConstraint Constraint() const {
    return {existing, static_cast<uint8_t>(~(covered | existing))};
  }
};

// Which bytes of the block a `width` x `height` result with its top-left cell on dot (X, Y)
// reaches in `mode`, and how to choose their values. Reaches nothing in the free and
// lettering modes.
class TypeableLayout {
 public:
  // With `alpha` (the result's, 0 to 1 a cell), its fully transparent cells are not the
  // result's to draw: they take no dot, and a byte of such cells only is not reached.
  TypeableLayout(const MemoryImage& memory, const Settings& settings, DrawingMode mode, int width,
                 int height, int X, int Y, const std::vector<float>* alpha = nullptr);
  TypeableLayout(const TypeableLayout&) = delete;
  TypeableLayout& operator=(const TypeableLayout&) = delete;

  const std::vector<ReachedByte>& Bytes() const { return bytes_; }
  // The index in Bytes() of the byte behind cell `cell` (row by row), or -1.
  int ByteOfCell(int cell) const { return byte_of_cell_[static_cast<size_t>(cell)]; }
  // Whether cell `cell` lies on the block but was left out as transparent.
  bool LeftOut(int cell) const { return left_out_[static_cast<size_t>(cell)] != 0; }
  const AllowedBytes& Allowed() const { return allowed_; }

  // The value for `byte` when the result's dots on it are `dots`: those dots laid over the
  // existing ones when that is allowed, else the allowed value nearest to it by the blurred
  // error. The existing value when no allowed value keeps the existing dots.
  uint8_t ValueForDots(const ReachedByte& byte, uint8_t dots) const;
  // The value for `byte` whose shown dots come nearest to `ink` (0 white to 255 black,
  // leftmost dot first; dots the result does not reach are taken as they are).
  uint8_t ValueForInk(const ReachedByte& byte, const std::array<float, 8>& ink) const;
  // Sets the cells of `byte` in `mask` as `value` has them.
  static void Apply(const ReachedByte& byte, uint8_t value, DotMask& mask);

 private:
  AllowedBytes allowed_;
  LevelChooser chooser_;
  std::vector<ReachedByte> bytes_;
  std::vector<int> byte_of_cell_;
  std::vector<uint8_t> left_out_;
};

// The dots DitherLevels gives, with every byte that `layout` reaches chosen from the
// allowed values: error diffusion chooses each byte's dots together and diffuses the error
// of the chosen value from its dots; Riemersma chooses a byte when its curve reaches the
// byte's last cell, from the errors carried to each of its cells; ordered dithering and the
// plain threshold take the nearest allowed value to the byte they give.
DotMask DitherTypeable(const std::vector<float>& levels, int width, int height, double threshold,
                       DitherMethod method, bool serpentine, const TypeableLayout& layout);

// The import's dots for `picture` with its top-left cell on dot (X, Y) over `memory`:
// ComputeDots, typeable-only in the block modes when the settings ask for it.
DotMask DotsForPlacement(const GrayPicture& picture, const ImportSettings& import,
                         const MemoryImage& memory, const Settings& settings, DrawingMode mode,
                         int X, int Y, const DbsControl& control = {});

// What DotsForPlacement keeps between calls for one picture: the dithering's levels, and the
// layout of the bytes the result reaches, made again only when the memory, the fill or control
// characters, the mode or the result's size or position changed.
class PlacementStages {
 public:
  DitherStages dither;  // reset whenever the picture changes
  const TypeableLayout& Layout(const MemoryImage& memory, const Settings& settings,
                               DrawingMode mode, int width, int height, int X, int Y,
                               const std::vector<float>* alpha = nullptr);

 private:
  struct Key {
    MemoryImage memory;
    uint8_t fill = 0;
    bool third_ctrl = false;
    DrawingMode mode = kFrameMode;
    int width = 0, height = 0, X = 0, Y = 0;
    std::vector<float> alpha;  // the transparent cells are left out
    bool operator==(const Key& o) const {
      return memory == o.memory && fill == o.fill && third_ctrl == o.third_ctrl && mode == o.mode &&
             width == o.width && height == o.height && X == o.X && Y == o.Y && alpha == o.alpha;
    }
  };
  Key key_;
  std::shared_ptr<const TypeableLayout> layout_;  // shared by copies, never changed
};
// The same into `out`, with what `stages` kept from earlier calls for the same picture.
void DotsForPlacement(PlacementStages& stages, const GrayPicture& picture,
                      const ImportSettings& import, const MemoryImage& memory,
                      const Settings& settings, DrawingMode mode, int X, int Y, DotMask& out,
                      const DbsControl& control = {});
