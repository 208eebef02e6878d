#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class Texture;

// How a surface is drawn: its main texture (none = white) times its colour,
// lit by the scene light unless unlit. Shared by reference: re-texturing
// one material re-textures every renderer that uses it.
class Material {
 public:
  Material() = default;
  explicit Material(Color c) : color(c) {}

  std::string name;
  std::shared_ptr<Texture> mainTexture;
  Color color = Color::White();
  bool unlit = false;        // flat colour, no light or shadow (markers, effects)
  bool transparent = false;  // alpha-blended after the opaque pass
  bool receiveShadows = true;
  // Darkens cube edges where neighbouring voxels meet; only for voxel cubes.
  bool voxelEdges = false;

  void SetTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }
};

}  // namespace engine
