/*
 * Counts what a blast knocked off the model by looking twice at the same voxels. Blast notes the
 * standing voxels around the point, and LateUpdate looks at them again once the settling frames
 * have passed, then hands the outcome to the listeners.
 */
#include "game/autoplay/BlastWitness.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

namespace {

// A blast larger than a frame's share sets the rest falling over the next
// frames; caught voxels wait that long with their colliders off, standing.
constexpr int64_t kSettleFrames = 3;

bool Standing(const VoxelCube& v) {
  return v.isStatic && v.gameObject().activeInHierarchy();
}

}  // namespace

void BlastWitness::Blast(const engine::Vector3& at, float reach) {
  if (!constructor || !constructor->ModelVoxelsParent) return;
  const float size = constructor->voxelDatabase ? constructor->voxelDatabase->voxelSize : 0.1f;
  // With reach 0.5 and size 0.1, a voxel 0.55 away is near but not inside.
  const float nearReach = reach + size;
  Pending p;
  p.outcome.frame = time().frameCount;
  p.outcome.at = at;
  p.outcome.reach = reach;
  engine::Transform& model = *constructor->ModelVoxelsParent;
  for (int i = 0; i < model.childCount(); ++i) {
    auto* v = model.GetChild(i)->gameObject().GetComponent<VoxelCube>();
    if (!v || !Standing(*v)) continue;
    const float d = glm::distance(v->transform().position(), at);
    if (d > nearReach) continue;
    p.near.push_back(v);
    if (d < reach) ++p.outcome.inside;
  }
  p.outcome.near = static_cast<int>(p.near.size());
  pending_.push_back(std::move(p));
}

void BlastWitness::LateUpdate() {
  const int64_t now = time().frameCount;
  size_t kept = 0;
  for (size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    // A blast in frame 10 is told in frame 13; younger ones move forward in order.
    if (now - p.outcome.frame < kSettleFrames) {
      if (kept != i) pending_[kept] = std::move(p);
      ++kept;
      continue;
    }
    // These pointers are read frames after they were taken, so the voxels must still exist.
    for (VoxelCube* v : p.near)
      if (!Standing(*v)) ++p.outcome.knocked;
    for (const auto& listen : listeners) listen(p.outcome);
  }
  pending_.resize(kept);
}

}  // namespace kestrabo
