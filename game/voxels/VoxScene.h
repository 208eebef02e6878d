#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxModel.h"

namespace kestrabo {

// The scene of a .vox file as the editor shows it, every visible shape
// merged into one model. A scene may span far more than the 256 cells a
// single model may, and reach below zero, so each cell is kept packed
// against the scene's own low corner: 18 bits a coordinate (z, then y,
// then x, so the cells sort bottom layer first) above its colour index.
struct VoxScene {
  static constexpr int kAxisBits = 18;
  static constexpr int kMaxExtent = 1 << kAxisBits;  // cells along one axis

  std::vector<uint64_t> cells;   // ascending, one a cell
  engine::Vector3Int size{0};    // the box the cells lie in; file axes (z up)
  engine::Vector3Int origin{0};  // where the box's low corner is in the editor
  std::array<uint32_t, 256> palette{};
  bool hasPalette = false;  // false: the palette is the format's default one
  int modelsInFile = 1;
  // Shapes of the scene graph: those placed, those on hidden nodes or
  // layers, and those that show the first of several models (an
  // animation). All 0 for a file without a scene graph, which is its first model.
  int shapes = 0;
  int hiddenShapes = 0;
  int animatedShapes = 0;

  static uint64_t Pack(int x, int y, int z, uint8_t colorIndex) {
    return ((uint64_t(z) << (2 * kAxisBits) | uint64_t(y) << kAxisBits | uint64_t(x)) << 8) | colorIndex;
  }
  static uint64_t KeyOf(uint64_t cell) { return cell >> 8; }
  static int X(uint64_t cell) { return int((cell >> 8) & (kMaxExtent - 1)); }
  static int Y(uint64_t cell) { return int((cell >> (8 + kAxisBits)) & (kMaxExtent - 1)); }
  static int Z(uint64_t cell) { return int(cell >> (8 + 2 * kAxisBits)); }
  static uint8_t ColorIndexOf(uint64_t cell) { return uint8_t(cell & 0xffu); }

  // Sorts the cells; of several given for one place the last stays, as
  // the editor draws a later shape over an earlier one.
  void MergeCells();

  // A plain model as a scene: its cells where the file has them.
  static VoxScene Of(const VoxModel& model);
};

}  // namespace kestrabo
