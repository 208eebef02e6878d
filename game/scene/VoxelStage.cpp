/*
 * Assembles the physical stage in one pass: optional light, lawn, floor and kill zones first, then
 * the voxel pool with its builder, and last the destroy manager and the part search. The later
 * pieces point at the earlier ones, so the order of creation follows the wiring. The scene keeps
 * the objects, and the returned struct holds plain pointers, null for an optional piece that was
 * switched off.
 */
#include "game/scene/VoxelStage.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/FloatingBonusText.h"
#include "game/destruction/FloodFill3d.h"
#include "game/destruction/GroundCollider.h"
#include "game/destruction/KillByTrigger.h"
#include "game/scene/Lawn.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelTemplate.h"

namespace kestrabo {

using namespace engine;

// The database must be set, as it is read at once for the grid size. The builder also receives the
// shared pointer itself.
VoxelStage BuildVoxelStage(Scene& scene, const VoxelStageOptions& o) {
  VoxelStage s;
  const SOVoxelDatabaseIndexes& db = *o.database;
  // Cells per axis times the cell size: 20 cells of 0.1 make a side of 2 world units.
  const Vector3 gridSize = Vector3(db.VoxelGridSize) * db.voxelSize;

  if (o.sun) {
    SceneObject& sun = scene.CreateObject("Sun");
    sun.transform().SetRotation(QuaternionFromEuler(o.sunAngles));
    s.sun = &sun.AddComponent<Light>();
    s.sun->shadowDistance = o.shadowDistance;
  }
  if (o.lawnRadius > 0.0f) {
    s.lawn = &BuildLawn(scene, o.lawnRadius);
    s.lawn->transform().SetPosition(o.lawnTop);
  }
  if (o.withFloor) {
    SceneObject& floor = scene.CreateObject("GroundCollider");
    floor.SetLayer(o.layers.Ground);
    // The position is the box's centre, not its top. The default floor, centred at -0.5 and 1
    // high, has its surface at y = 0.
    floor.transform().SetPosition(o.floor.center);
    s.floor = &floor.AddComponent<BoxCollider>();
    s.floor->SetSize(o.floor.size);
    floor.AddComponent<GroundCollider>();
  }
  for (size_t i = 0; i < o.killZones.size(); ++i) {
    const PlacedBox& zone = o.killZones[i];
    SceneObject& z = scene.CreateObject("KillZone" + std::to_string(i));
    z.SetLayer(o.layers.Ground);
    z.transform().SetPosition(zone.center);
    auto& box = z.AddComponent<BoxCollider>();
    box.SetSize(zone.size);
    // A trigger reports what enters without stopping it, so falling pieces pass into the zone and
    // KillByTrigger can act on them.
    box.SetTrigger(true);
    z.AddComponent<KillByTrigger>();
  }

  // The voxel pool, in the grid box.
  SceneObject& anchor = scene.CreateObject("CreatedInBBox");
  anchor.transform().SetPosition(o.gridCenter);
  s.gridBox = &anchor.AddComponent<BoxCollider>();
  s.gridBox->SetSize(gridSize);
  // Disabled so that it takes no part in collisions; an enabled box here would fill the very space
  // the model stands in.
  s.gridBox->SetEnabled(false);
  // Separate parents keep pooled voxels, the standing model and the two kinds of falling pieces
  // apart in the hierarchy.
  SceneObject& gridParent = scene.CreateObject("VoxelsGrid");
  SceneObject& modelParent = scene.CreateObject("ModelVoxels");
  SceneObject& fakeParent = scene.CreateObject("FakeDynamics");
  SceneObject& dynamicParent = scene.CreateObject("Dynamics");
  s.constructor = &scene.CreateObject("ObjectConstructor").AddComponent<ObjectConstructor>();
  ObjectConstructor& oc = *s.constructor;
  oc.voxelDatabase = o.database;
  oc.CreatedInBBox = s.gridBox;
  oc.BoxPrefab = MakeVoxelTemplate();
  // The cube has a side of 1, so the size of a part has to come from scaling.
  oc.BoxParts = MakeVoxelPartsTemplate(Mesh::CreateCube(1.0f));
  oc.VoxelsGridParent = &gridParent.transform();
  oc.ModelVoxelsParent = &modelParent.transform();
  for (int i = 0; i < o.materials; ++i) {
    // A separate instance for each variation, so that changing one leaves the others alone. With a
    // count of 0 the list stays empty.
    auto m = std::make_shared<Material>();
    m->name = "Voxel" + std::to_string(i);
    m->voxelEdges = true;
    oc.MaterialVariationsList.push_back(m);
  }

  SceneObject& destroyObject = scene.CreateObject("DestroyManager");
  s.destroyManager = &destroyObject.AddComponent<DestroyManager>();
  DestroyManager& dm = *s.destroyManager;
  dm.TextObject = MakeBonusTextTemplate();
  dm.ObjConstructor = s.constructor;
  dm.FakeDynamicsParent = &fakeParent.transform();
  dm.DynamicParent = &dynamicParent.transform();
  // Shares an object with the destroy manager and uses the same text template and the same
  // builder, so both work on one voxel pool.
  s.floodFill = &destroyObject.AddComponent<FloodFill3d>();
  s.floodFill->TextObject = dm.TextObject;
  s.floodFill->OConstructor = s.constructor;
  return s;
}

}  // namespace kestrabo
