#pragma once
#include <memory>

#include "engine/core/Template.h"

namespace engine {
class Mesh;
}

namespace kestrabo {

// The pooled voxel as the pool makes it for every cell: its VoxelCube state
// alone.
engine::Template MakeVoxelTemplate();

// What a voxel needs once a model uses its cell, added to a pooled voxel:
// a unit cube renderer (the pool scales the object to the voxel size), a box
// and a sphere collider, structural and switched off, wired into its VoxelCube.
engine::Template MakeVoxelPartsTemplate(std::shared_ptr<engine::Mesh> cubeMesh);

}  // namespace kestrabo
