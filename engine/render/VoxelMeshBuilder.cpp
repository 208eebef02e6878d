/*
 * Walks the grid cell by cell and gives each visible face of a filled cell four vertices and two
 * triangles. The filled() test drives both steps: it drops faces between two filled cells and
 * counts the neighbours that darken each corner. Faces share no vertices, because normal and shade
 * can differ between them.
 */
#include "engine/render/VoxelMeshBuilder.h"

#include "engine/render/Mesh.h"

namespace engine {

namespace {

struct Face {
  Vector3Int normal, u, v;  // u x v = normal, so the quad winds outwards
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Brightness of a vertex by how many of the three cells around its corner,
// in the layer the face looks into, are filled.
constexpr float kOcclusion[4] = {0.56f, 0.7f, 0.85f, 1.0f};

}  // namespace

std::shared_ptr<Mesh> VoxelMeshBuilder::Build(const Vector3Int& size, const std::vector<Color>& cells, float voxelSize,
                                              const Vector3& pivot, bool ambientOcclusion) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "VoxelMesh";
  const auto expected = static_cast<size_t>(std::max(0, size.x)) * static_cast<size_t>(std::max(0, size.y)) *
                        static_cast<size_t>(std::max(0, size.z));
  // Too few cells or an empty grid gives an empty mesh, not null; surplus cells are ignored.
  if (expected == 0 || cells.size() < expected) {
    mesh->MarkChanged();
    return mesh;
  }
  // Cells outside the grid count as empty, so border faces are drawn and nothing outside darkens
  // them.
  auto filled = [&](const Vector3Int& c) {
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= size.x || c.y >= size.y || c.z >= size.z) return false;
    return cells[static_cast<size_t>(c.x + size.x * (c.z + size.z * c.y))].a > 0.0f;
  };
  // With a size of 4, voxels of 0.5 and a pivot of 0.5, the grid runs from -1 to 1.
  const Vector3 origin = -Vector3(size) * pivot * voxelSize;
  for (int y = 0; y < size.y; ++y)
    for (int z = 0; z < size.z; ++z)
      for (int x = 0; x < size.x; ++x) {
        const Vector3Int cell(x, y, z);
        if (!filled(cell)) continue;
        const Color color = cells[static_cast<size_t>(x + size.x * (z + size.z * y))];
        const Vector3 centre = origin + (Vector3(cell) + 0.5f) * voxelSize;
        for (const Face& f : kFaces) {
          if (filled(cell + f.normal)) continue;  // hidden between two cubes
          const Vector3Int out = cell + f.normal;
          const int su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
          // Corners 0 and 2 are opposite, as are 1 and 3. For {0.56, 1, 1, 1} the sums are 1.56
          // and 2, so the split runs from 1 to 3 and the dark corner stays in one triangle.
          float ao[4];
          for (int k = 0; k < 4; ++k) {
            const bool s1 = filled(out + f.u * su[k]);
            const bool s2 = filled(out + f.v * sv[k]);
            const bool corner = filled(out + f.u * su[k] + f.v * sv[k]);
            // Two filled sides close the corner whatever the diagonal cell holds. One side plus
            // the diagonal leaves 1, a brightness of 0.7.
            const int open = s1 && s2 ? 0 : 3 - (int(s1) + int(s2) + int(corner));
            ao[k] = ambientOcclusion ? kOcclusion[open] : 1.0f;
          }
          const auto base = static_cast<uint32_t>(mesh->vertices.size());
          for (int k = 0; k < 4; ++k) {
            // Half the normal plus or minus half of u and v reaches a corner of a unit cube around
            // the cell's centre.
            const Vector3 offset =
                (Vector3(f.normal) + Vector3(f.u) * float(su[k]) + Vector3(f.v) * float(sv[k])) * 0.5f;
            mesh->vertices.push_back(centre + offset * voxelSize);
            mesh->normals.push_back(Vector3(f.normal));
            mesh->uv.emplace_back(su[k] > 0 ? 1.0f : 0.0f, sv[k] > 0 ? 1.0f : 0.0f);
            mesh->colors.push_back({color.r * ao[k], color.g * ao[k], color.b * ao[k], color.a});
          }
          // Split the quad along the diagonal that keeps the shading even.
          if (ao[0] + ao[2] >= ao[1] + ao[3])
            mesh->triangles.insert(mesh->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
          else
            mesh->triangles.insert(mesh->triangles.end(), {base + 1, base + 2, base + 3, base + 1, base + 3, base});
        }
      }
  mesh->MarkChanged();
  return mesh;
}

}  // namespace engine
