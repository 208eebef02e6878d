#include "game/voxels/VoxelTemplate.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

engine::Template MakeVoxelTemplate(std::shared_ptr<engine::Mesh> cubeMesh) {
  engine::Template t;
  t.name = "Voxel";
  t.build = [mesh = std::move(cubeMesh)](engine::SceneObject& root) {
    auto& renderer = root.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.SetEnabled(false);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.SetSize(engine::Vector3(1.0f));
    box.SetEnabled(false);
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetEnabled(false);
    auto& cube = root.AddComponent<VoxelCube>();
    cube.meshRenderer = &renderer;
    cube.meshCube = &renderer;
    cube.myBoxCollider = &box;
    cube.mySphereCollider = &sphere;
  };
  return t;
}

}  // namespace kestrabo
