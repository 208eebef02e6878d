#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "game/destruction/FloodFill3dState.h"

namespace engine {
class Camera;
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

class CameraShake;
class DestroyManager;
class ObjectConstructor;
class SaveLoadManager;
class VoxelCube;

// Finds the parts of the model no longer joined to its main body through
// faces, keeps the largest part that stands on the floor (the grounded
// body; the largest part when none does), pays coins for
// every large cut-off part and lets the others fall. The search is static:
// its results are lists shared within the scene (FloodFill3dState) that the
// destroy manager's final collapse reads, and the scene's instance only
// supplies, when it wakes, the camera, the progress store, the bonus text
// and the bonus threshold.
class FloodFill3d : public engine::Component {
 public:
  using VoxelAction = std::function<void(VoxelCube*)>;

  SaveLoadManager* mySaveLoadMgr = nullptr;
  engine::Camera* myCamera = nullptr;
  engine::Template TextObject;
  int minDisconecVoxBonus = 20;               // smallest cut-off part that pays
  ObjectConstructor* OConstructor = nullptr;  // the model, for the development runs below
  // Development switches; no effect on play.
  bool ShowVoxels = false;
  bool IgnoreGrounded = false;
  bool RandomSeed = false;
  bool TestFloodFill = false;         // one-shot: flood fill the model, log the part count
  bool SpecialTestFloodFill = false;  // the same over the voxels under TestModelParent
  engine::Transform* TestModelParent = nullptr;

  // First writes to the search's buffers a frame may make ahead of the
  // model's first search: 32 pages.
  static constexpr size_t kPrefaultBytesPerFrame = 128 * 1024;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // One search and release, spread over several frames. Only
  // AssignFakePhysics is used; HitVoxelPosition does not change the result.
  static engine::Routine GetDisconnected(CameraShake* camShake, DestroyManager* DestrMGR,
                                         engine::Vector3 HitVoxelPosition, ObjectConstructor* ObjConstructor,
                                         VoxelAction AssignPhysics, VoxelAction AssignFakePhysics);
  // The search's shared lists and settings of this scene.
  static FloodFill3dState& Shared(engine::Scene& scene);
  // Splits the cells into face-connected parts into myResultAllUnsorted;
  // the cells are used up (the list is empty afterwards).
  static void FloodFill3D(FloodFill3dState& state, const engine::Vector3Int& GridSize,
                          std::vector<engine::Vector3Int>& All3DPixels);
  // The cells of the model's standing voxels, in grid order (y, then z, then x).
  static void GiveMeStaticVoxels3DCoords(const ObjectConstructor& ObjConstructor,
                                         std::vector<engine::Vector3Int>& cells);
  // The main camera's forward with its vertical part removed, normalised;
  // zero for a camera looking straight up or down, or without a camera.
  static engine::Vector3 CameraDirNormalized(const ObjectConstructor& ObjConstructor);
  // Signed distance from linePnt to the projection of pnt on the line.
  static float NearestPointOnLine(const engine::Vector3& linePnt, const engine::Vector3& lineDir,
                                  const engine::Vector3& pnt);

  // The lowest layer of the model as built, where it stands on the lawn; -1 without a model.
  static int FloorLayer(const ObjectConstructor& ObjConstructor);
  // The part that stays standing: the largest touching the floor layer
  // (ties: the first found), or the first of `largestFirst` when none does.
  static int StandingPart(const detail::VoxelComponents& parts, const std::vector<int>& largestFirst, int floorLayer);

  // The voxel of a cell of the model grid, or null.
  static VoxelCube* VoxelAt(const ObjectConstructor& ObjConstructor, const engine::Vector3Int& cell);
};

}  // namespace kestrabo
