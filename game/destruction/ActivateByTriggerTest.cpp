/*
 * Hands the VoxelCube of whatever enters the trigger to the manager, which ignores null and voxels
 * already set falling.
 */
#include "game/destruction/ActivateByTriggerTest.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/destruction/DestroyManager.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

void ActivateByTriggerTest::OnTriggerEnter(engine::Collider& other) {
  if (DestoryManager) DestoryManager->AssignAndTurnOnFakeGravity(other.gameObject().GetComponent<VoxelCube>());
}

}  // namespace kestrabo
