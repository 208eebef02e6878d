#pragma once
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxModel.h"
#include "game/voxels/VoxScene.h"

namespace kestrabo {

// A player's model made ready for the grid, or the reason it cannot be.
struct UserModelFit {
  VoxModel model;                  // cropped to its voxels, scaled down when it had to be
  std::vector<std::string> notes;  // what was done to it, for the player to read
  std::string error;               // empty: usable

  explicit operator bool() const { return error.empty(); }
};

// The most a model is shrunk to fit: past a quarter of its size too much
// of its shape is lost, and the player is told to make it smaller.
inline constexpr int kMaxShrink = 4;

// A loose part is dropped when it is smaller than this share of the largest
// part, 1 / 50 = 2 %: an eye that touches the head only by an edge would
// fall at the first hit anyway. A larger one is most likely meant, and the
// model is refused rather than shown without it.
inline constexpr int kLoosePartShare = 50;

// Makes a player's scene a level model the way the built-in animals are:
// it keeps its largest face-connected part, dropping loose parts under 2 %
// of it (the game drops any part not joined to the rest); it is settled on
// its floor and cropped to its voxels; and a model larger than the grid is
// scaled down to fit, each cell of the smaller model taking the colour most
// of its voxels had.
UserModelFit FitUserModel(VoxScene scene, const engine::Vector3Int& gridSize);

}  // namespace kestrabo
