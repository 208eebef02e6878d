#pragma once
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxModel.h"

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

// Holds a model read from a player's file to the rules the built-in animals
// obey: it stands on its floor (its lowest voxel in the bottom layer), it is
// one face-connected part (the game drops any part not joined to the rest),
// and it fits the grid — a larger model is scaled down to fit, each cell of
// the smaller model taking the colour most of its voxels had.
UserModelFit FitUserModel(VoxModel model, const engine::Vector3Int& gridSize);

}  // namespace kestrabo
