#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {

// Triangles with positions, normals, texture coordinates and optional
// per-vertex colours (multiplied with the material; voxel meshes bake their
// palette colour and ambient occlusion into them). Meshes are shared: many
// renderers point at one, and renderers that share a mesh and a material are
// drawn together in one instanced draw.
class Mesh {
 public:
  Mesh();

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;  // empty = white
  // Three indices per triangle, wound so that (b - a) x (c - a) points out
  // of the surface.
  std::vector<uint32_t> triangles;

  // Call after editing the arrays: refreshes the bounds and the GPU copy.
  void MarkChanged();
  // Every vertex gets the same texture coordinate (the one-colour trick).
  void SetUniformUV(const Vector2& value);
  void RecalculateBounds();
  void RecalculateNormals();

  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  uint32_t version() const { return version_; }
  uint64_t serial() const { return serial_; }

  // Primitives, centred on the origin.
  static std::shared_ptr<Mesh> CreateCube(float size = 1.0f);
  static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int rings = 12, int segments = 16);
  // A unit quad in the XY plane facing -Z (towards a camera looking down +Z).
  static std::shared_ptr<Mesh> CreateQuad(float size = 1.0f);
  // A round platform: a flat top at y = 0 and a rounded rim down to -height.
  static std::shared_ptr<Mesh> CreateDisc(float radius, float height, int segments = 64);

 private:
  Bounds bounds_;
  uint32_t version_ = 1;
  uint64_t serial_;
};

}  // namespace engine
