#include "game/voxels/VoxelTemplate.h"

#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

engine::Template MakeVoxelTemplate() {
  engine::Template t;
  t.name = "Voxel";
  t.build = [](engine::SceneObject& root) { root.AddComponent<VoxelCube>(); };
  return t;
}

engine::Template MakeVoxelPartsTemplate(std::shared_ptr<engine::Mesh> cubeMesh) {
  engine::Template t;
  t.name = "VoxelParts";
  t.build = [mesh = std::move(cubeMesh)](engine::SceneObject& root) {
    VoxelCube* cube = root.GetComponent<VoxelCube>();
    assert(cube && "voxel parts go on a pooled voxel");
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.SetEnabled(false);
    // A standing voxel neither moves nor changes layer while its colliders
    // are on, so the physics world holds the model as a few chunks rather
    // than as tens of thousands of objects it would have to watch.
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize(engine::Vector3(1.0f));
    box.SetStructural(true);
    box.SetEnabled(false);
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetStructural(true);
    // The box encloses the sphere, so voxels falling in full physics meet
    // the box alone: half the contacts with the standing model, the same
    // motion. Queries and projectiles still see both.
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(root.runtime());
    uint32_t enclosed = 0;
    for (const char* name : {"Dynamic", "Grounded"})
      if (const int layer = world.NameToLayer(name); layer >= 0) enclosed |= engine::LayerBit(layer);
    sphere.SetIgnoredLayers(enclosed);
    sphere.SetEnabled(false);
    cube->meshRenderer = &renderer;
    cube->meshCube = &renderer;
    cube->myBoxCollider = &box;
    cube->mySphereCollider = &sphere;
  };
  return t;
}

}  // namespace kestrabo
