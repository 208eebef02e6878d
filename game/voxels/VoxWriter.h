#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/voxels/VoxModel.h"

namespace kestrabo {

// A node of a scene graph as the writer lays it out. Ids and links are
// written as given, so a broken graph can be written too.
struct VoxWriteNode {
  enum class Kind { Transform, Group, Shape };
  Kind kind = Kind::Transform;
  int id = 0;
  bool hidden = false;
  // A transform: its child, its layer and its one frame.
  int child = -1;
  int layer = -1;
  engine::Vector3Int translation{0};
  int rotation = -1;          // the format's rotation byte; below 0: none written
  std::vector<int> children;  // a group's
  std::vector<int> models;    // a shape's: one, or an animation's frames
};

struct VoxWriteLayer {
  int id = 0;
  std::string name;
  bool hidden = false;
};

// How the file is laid out beyond the model itself: voxel editors write
// more than SIZE, XYZI and RGBA, and in different orders, so the writer can
// lay a file out as they do.
struct VoxWriteOptions {
  int version = 150;
  bool paletteFirst = false;  // RGBA ahead of the models instead of after them
  bool pack = false;          // a PACK chunk naming the model count, ahead of the models
  // Transform, group and shape chunks placing every model, with a layer, a
  // material per used colour and a render-settings chunk, after the models.
  bool sceneGraph = false;
  std::vector<VoxModel> moreModels;  // further models after the first, sharing its palette
  // A scene graph of one's own, written after the models in place of the
  // one `sceneGraph` makes, with its layers.
  std::vector<VoxWriteNode> nodes;
  std::vector<VoxWriteLayer> layers;
};

// Writes a model as a .vox file: MAIN holding SIZE, XYZI and, when the
// model has its own palette, RGBA, plus whatever `options` add.
std::vector<uint8_t> WriteVox(const VoxModel& model, const VoxWriteOptions& options = {});

// Writes to disk; returns an empty string or the reason it failed.
std::string WriteVoxFile(const std::filesystem::path& path, const VoxModel& model, const VoxWriteOptions& options = {});

}  // namespace kestrabo
