#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "game/config/DynamiteConfig.h"
#include "game/config/PlacedBox.h"

namespace kestrabo {

// The destroy manager, the search for cut-off parts, and what the scene
// places around the model: the ground, kill zones and dynamite.
struct DestructionConfig {
  int minDisconecVoxBonus = 20;         // smallest final collapse that pays coins, voxels, >= 1
  float RBDGravity = -9.81f;            // the world's vertical gravity, m/s^2, < 0
  float RandomForceSpeed = 0.5f;        // start speed of a voxel in physics motion, m/s, >= 0
  int maxPhysicsSimulatedVoxels = 500;  // physics-motion budget per model, >= 1
  int maxLivePhysicsVoxels = 200;       // physics-motion voxels alive at once, >= 0
  float SimalationSlowDown = 1.0f;      // physics seconds per real second, > 0 and <= 4
  int floodFillBonusMin = 20;           // smallest cut-off part that pays coins (FloodFill3d), voxels, >= 1

  PlacedBox ground{{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}};  // top face at y = 0
  engine::Color groundColor{0.52f, 0.8f, 0.36f, 1.0f};
  // Whatever enters a kill zone shrinks away: this one catches what rolls
  // off the ground's edge.
  std::vector<PlacedBox> killZones{{{0.0f, -8.0f, 0.0f}, {200.0f, 2.0f, 200.0f}}};
  std::vector<DynamiteConfig> dynamite;

  friend bool operator==(const DestructionConfig&, const DestructionConfig&) = default;
};

}  // namespace kestrabo
