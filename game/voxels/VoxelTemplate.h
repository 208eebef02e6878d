#pragma once
#include <memory>

#include "engine/core/Template.h"

namespace engine {
class Mesh;
}

namespace kestrabo {

// The pooled voxel: a unit cube (the pool scales it to the voxel size)
// with its renderer, a box and a sphere collider, all switched off, and
// the VoxelCube state wired to them.
engine::Template MakeVoxelTemplate(std::shared_ptr<engine::Mesh> cubeMesh);

}  // namespace kestrabo
