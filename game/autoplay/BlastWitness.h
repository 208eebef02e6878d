#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace kestrabo {

class ObjectConstructor;
class VoxelCube;

// What one blast did to the model, told a few frames after it (a blast
// larger than a frame's share sets the rest falling in the frames after).
struct BlastOutcome {
  int64_t frame = 0;
  engine::Vector3 at{0.0f};
  float reach = 0.0f;
  int inside = 0;   // standing voxels whose centre the blast held
  int near = 0;     // standing voxels within its reach and one voxel more: the blast met the model
  int knocked = 0;  // of those, the ones no longer standing
};

// Watches the blasts of the projectiles against the standing model, with
// no physics query of its own (a query would change when the physics world
// takes its pending changes, and so the run it watches).
class BlastWitness : public engine::Component {
 public:
  ObjectConstructor* constructor = nullptr;
  std::vector<std::function<void(const BlastOutcome&)>> listeners;

  // A blast at `at` reaching `reach`, before it takes its voxels.
  void Blast(const engine::Vector3& at, float reach);
  void LateUpdate() override;

 private:
  struct Pending {
    BlastOutcome outcome;
    std::vector<VoxelCube*> near;
  };
  std::vector<Pending> pending_;
};

}  // namespace kestrabo
