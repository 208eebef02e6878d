#pragma once
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/common/GameLayers.h"
#include "game/config/PlacedBox.h"

namespace engine {
class BoxCollider;
class Light;
class Scene;
class SceneObject;
}  // namespace engine

namespace kestrabo {

class DestroyManager;
class FloodFill3d;
class ObjectConstructor;
class SOVoxelDatabaseIndexes;

struct VoxelStageOptions {
  std::shared_ptr<const SOVoxelDatabaseIndexes> database;
  engine::Vector3 gridCenter{0.0f};  // where the centre of the model grid stands
  // The invisible floor fallen voxels land on.
  bool withFloor = true;
  PlacedBox floor{{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}};
  std::vector<PlacedBox> killZones;  // what falls in is gone
  float lawnRadius = 0.0f;           // the round lawn under the model; 0: none
  engine::Vector3 lawnTop{0.0f};
  bool sun = true;
  engine::Vector3 sunAngles{52.0f, -38.0f, 0.0f};
  float shadowDistance = 12.0f;
  int materials = 3;  // voxel material variations
  GameLayers layers;
};

// Where the model stands and falls apart: the light, the lawn and the
// floor, the voxel pool in its grid box with the model builder, and the
// destroy manager with the part search on one object. The camera, the
// progress record and the aim are wired by the scene (WireScene).
struct VoxelStage {
  engine::Light* sun = nullptr;
  engine::SceneObject* lawn = nullptr;
  engine::BoxCollider* floor = nullptr;    // null without
  engine::BoxCollider* gridBox = nullptr;  // only its box counts
  ObjectConstructor* constructor = nullptr;
  DestroyManager* destroyManager = nullptr;
  FloodFill3d* floodFill = nullptr;
};

// Call inside a scene construction, so that everything wakes wired.
VoxelStage BuildVoxelStage(engine::Scene& scene, const VoxelStageOptions& options);

}  // namespace kestrabo
