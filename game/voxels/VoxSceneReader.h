#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "game/voxels/VoxReader.h"
#include "game/voxels/VoxScene.h"

namespace kestrabo {

// What reading a .vox file as a scene gives: the merged scene, or a message
// naming the fault.
struct VoxSceneResult {
  std::optional<VoxScene> scene;
  std::string error;

  explicit operator bool() const { return scene.has_value(); }
};

// Reads a .vox file as the editor shows it: the shapes of its scene graph,
// each model (the first of an animation's) turned and moved by the
// transforms above it, hidden nodes and hidden layers left out, merged
// into one scene in which a later shape wins a shared cell. A file without
// a scene graph is its first model.
VoxSceneResult ReadVoxScene(std::span<const uint8_t> bytes, const VoxReadLimits& limits = {});
VoxSceneResult ReadVoxSceneFile(const std::filesystem::path& path, const VoxReadLimits& limits = {});

}  // namespace kestrabo
