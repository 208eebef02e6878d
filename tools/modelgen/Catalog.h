#pragma once
#include <string>
#include <vector>

#include "game/voxels/VoxModel.h"
#include "tools/modelgen/Sculptor.h"

namespace kestrabo::modelgen {

enum class ModelRole { Level, Skin, Bird };

// One model the generator writes.
struct CatalogEntry {
  std::string name;  // level models: lower case; skins and birds: their kind's name
  ModelRole role;
  void (*build)(Sculptor&);
  std::string file;    // relative to the output folder
  float scale = 1.0f;  // level models: how large to build them
};

// Every model: the level animals, the projectile skins, the bonus birds.
const std::vector<CatalogEntry>& Catalog();

// Longest edge, in voxels, of the skins and birds.
inline constexpr int kSmallModelSize = 14;

// Builds one model: level animals at full size, skins and birds scaled to
// kSmallModelSize.
VoxModel Generate(const CatalogEntry& entry);

// A bird apart: its body and its two wings, each in the box of the whole
// bird, so that laid over each other they make the bird Generate gives.
struct BirdParts {
  VoxModel body;
  VoxModel wings;
};
BirdParts GenerateBirdParts(const CatalogEntry& entry);

}  // namespace kestrabo::modelgen
