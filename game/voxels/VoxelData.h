#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Texture;
}

namespace kestrabo {

// One model: the cell ids of its voxels (ascending, so it is built bottom
// layer first) and, parallel to them, the texture coordinate of each voxel's
// colour in MyTexture, times 10,000.
//
// Models are shared, read-only data: lists of models hold
// std::shared_ptr<const VoxelData>, so copying a model list never copies
// voxels.
class VoxelData {
 public:
  std::vector<uint16_t> ModelVoxels;
  std::vector<uint16_t> ModelUVsX;
  std::vector<uint16_t> ModelUVsY;
  std::shared_ptr<engine::Texture> MyTexture;

  VoxelData() = default;
  VoxelData(std::vector<uint16_t> modelVoxels, std::vector<uint16_t> modelUVsX, std::vector<uint16_t> modelUVsY,
            std::shared_ptr<engine::Texture> myTexture)
      : ModelVoxels(std::move(modelVoxels)),
        ModelUVsX(std::move(modelUVsX)),
        ModelUVsY(std::move(modelUVsY)),
        MyTexture(std::move(myTexture)) {}
};

using VoxelDataRef = std::shared_ptr<const VoxelData>;

}  // namespace kestrabo
