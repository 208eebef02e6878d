/*
 * Checks the geometry of built meshes and the texture bookkeeping that a GPU copy relies on.
 * Ready-made shapes and voxel meshes go through one shared winding check, while their counts,
 * bounds and corner colours are compared with figures worked out by hand. The texture tests cover
 * the step from coordinates to texels, and the row range reported to a copy that holds a given
 * version. Each test builds its own meshes or textures, so none depends on the order they run in.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/VoxelMeshBuilder.h"

namespace engine::test {
namespace {

// Every triangle must wind outwards, (b - a) x (c - a) along the surface
// normal: the backend culls the other side.
void ExpectOutwardWinding(const Mesh& m) {
  // Whole triples keep i + 2 inside the index list below. A failed ASSERT leaves only this helper,
  // so the calling test goes on to its next check.
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    const Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                  c = m.vertices[m.triangles[i + 2]];
    const Vector3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-6f) continue;  // degenerate (poles, the disc's centre fan)
    // The sum needs no normalising, as only the sign of the dot product matters.
    const Vector3 normal = m.normals[m.triangles[i]] + m.normals[m.triangles[i + 1]] + m.normals[m.triangles[i + 2]];
    ASSERT_GT(glm::dot(n, normal), 0.0f) << m.name << " triangle " << i / 3;
  }
}

TEST(MeshTest, PrimitivesWindOutwardsAndHaveTheirBounds) {
  struct Case {
    std::shared_ptr<Mesh> mesh;
    int vertices;
    Vector3 size;
  };
  // 24 is four vertices for each of six cube faces, and 9 * 13 is (8 + 1) * (12 + 1) for the
  // sphere. The disc's -1 skips the vertex count.
  const Case cases[] = {
      {Mesh::CreateCube(2.0f), 24, {2, 2, 2}},
      {Mesh::CreateSphere(0.5f, 8, 12), 9 * 13, {1, 1, 1}},
      {Mesh::CreateQuad(1.0f), 4, {1, 1, 0}},
      {Mesh::CreateDisc(3.0f, 0.5f, 32), -1, {6, 0.5f, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh->name);
    ExpectOutwardWinding(*c.mesh);
    if (c.vertices > 0) {
      EXPECT_EQ(c.mesh->vertexCount(), c.vertices);
    }
    EXPECT_NEAR(c.mesh->bounds().size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(c.mesh->bounds().size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(c.mesh->bounds().size().z, c.size.z, 1e-4f);
  }
}

TEST(MeshTest, EditingBumpsTheVersionTheGpuCopyFollows) {
  auto m = Mesh::CreateCube();
  const uint32_t v = m->version();
  m->SetUniformUV({0.3f, 0.7f});
  EXPECT_GT(m->version(), v);
  for (const Vector2& uv : m->uv) EXPECT_EQ(uv, Vector2(0.3f, 0.7f));
  // Versions count edits within one mesh; the serial tells two meshes apart.
  EXPECT_NE(Mesh().serial(), Mesh().serial());
}

TEST(VoxelMeshBuilderTest, OnlyFacesBetweenFilledAndEmptyCellsAreBuilt) {
  const Color red{1, 0, 0, 1}, none{0, 0, 0, 0};
  struct Case {
    const char* what;
    Vector3Int size;
    std::vector<Color> cells;
    int faces;
  };
  // Two touching cubes lose the pair of faces between them, 2 * 6 - 2 = 10; the full block shows 6
  // * 9 = 54. One cell for a size that needs eight gives an empty mesh, not a null one.
  const Case cases[] = {
      {"one cube", {1, 1, 1}, {red}, 6},
      {"two side by side", {2, 1, 1}, {red, red}, 10},
      {"an empty cell between", {3, 1, 1}, {red, none, red}, 12},
      {"a full 3x3x3 block", {3, 3, 3}, std::vector<Color>(27, red), 54},
      {"nothing", {2, 2, 2}, std::vector<Color>(8, none), 0},
      {"too few cells for the size", {2, 2, 2}, {red}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = VoxelMeshBuilder::Build(c.size, c.cells, 0.1f);
    EXPECT_EQ(m->triangleCount(), c.faces * 2);
    EXPECT_EQ(m->vertexCount(), c.faces * 4);
    ExpectOutwardWinding(*m);
  }
}

TEST(VoxelMeshBuilderTest, CornersNextToOtherCubesAreDarkenedAndThePivotCentres) {
  // An L of three cubes: the floor cube's top face meets the wall cube.
  const Color w{1, 1, 1, 1}, none{0, 0, 0, 0};
  // Cells (x, y, z) at x + 2 (z + 1 y): (0,0,0), (1,0,0), (1,1,0).
  std::vector<Color> cells = {w, w, none, w};
  // The pivot is a fraction of the size: 0.5 of two cells shifts x by -1, and 0 leaves the bottom
  // at y = 0.
  auto m = VoxelMeshBuilder::Build({2, 2, 1}, cells, 1.0f, Vector3(0.5f, 0.0f, 0.5f));
  EXPECT_NEAR(m->bounds().min().x, -1.0f, 1e-5f);
  EXPECT_NEAR(m->bounds().min().y, 0.0f, 1e-5f);
  // These starting values fail both checks at the end if no vertex matches the filter.
  float darkest = 1.0f, brightest = 0.0f;
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    // The top face of the floor cube at x = 0: its vertices at x = 0 touch the wall.
    if (m->normals[i] == Vector3(0, 1, 0) && m->vertices[i].y == 1.0f && m->vertices[i].x < 0.5f) {
      // Exact comparison works because unit cubes shifted by 1 have whole coordinates, here x = -1
      // or 0.
      if (m->vertices[i].x == 0.0f)
        darkest = std::min(darkest, m->colors[i].r);
      else
        brightest = std::max(brightest, m->colors[i].r);
    }
  }
  EXPECT_NEAR(darkest, 0.85f, 1e-5f);  // one cube beside the corner
  EXPECT_FLOAT_EQ(brightest, 1.0f);
}

TEST(TextureTest, TextureCoordinatesPickTexelsAsNearestSamplingDoes) {
  Texture t(256, 4);
  struct Case {
    Vector2 uv;
    Vector2Int texel;
  };
  // Coordinates scale by the size and round down, 0.00195 * 256 = 0.499 giving 0, then clamp to
  // the edge texels instead of wrapping. NaN gives 0.
  const Case cases[] = {
      {{0.0f, 0.0f}, {0, 0}},   {{1.0f, 1.0f}, {255, 3}},
      {{0.5f, 0.5f}, {128, 2}}, {{10000 * 0.0001f, 0.0f}, {255, 0}},
      {{-3.0f, 7.0f}, {0, 3}},  {{0.00195f, 0.1f}, {0, 0}},
      {{NAN, 0.0f}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(t.TexelAt(c.uv), c.texel) << c.uv.x << "," << c.uv.y;
  for (int x : {0, 17, 255}) EXPECT_EQ(t.TexelAt(t.TexelCenter(x, 1)), Vector2Int(x, 1));
  t.SetPixel(3, 2, {1, 0.5f, 0, 1});
  EXPECT_NEAR(t.GetPixel(3, 2).g, 0.5f, 1.0f / 255);
  t.SetPixel(999, 0, {0, 0, 0, 0});  // outside: ignored
}

TEST(TextureTest, AGpuCopyAFewRowChangesOldIsToldWhichRowsAndAnOlderOneTheWhole) {
  Texture t(8, 64);
  const uint32_t start = t.version();
  int first = -1, end = -1;
  // True with an empty range means the copy is current; false means it must be taken whole.
  EXPECT_TRUE(t.ChangedRowsSince(start, first, end));
  EXPECT_LE(end, first);  // nothing changed
  t.ApplyRows(10, 4);
  t.ApplyRows(2, 3);
  // Rows 10 to 13 and 2 to 4 merge into one span, 2 up to but not including 14, untouched rows
  // between them included.
  ASSERT_TRUE(t.ChangedRowsSince(start, first, end));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(end, 14);
  const uint32_t mid = t.version();
  t.ApplyRows(60, 10);  // clamped to the picture
  ASSERT_TRUE(t.ChangedRowsSince(mid, first, end));
  EXPECT_EQ(first, 60);
  EXPECT_EQ(end, 64);

  // A whole change, or more row changes than remembered, mean the whole picture.
  const uint32_t before = t.version();
  t.Apply();
  EXPECT_FALSE(t.ChangedRowsSince(before, first, end));
  const uint32_t whole = t.version();
  for (int k = 0; k < 40; ++k) t.ApplyRows(k, 1);
  EXPECT_FALSE(t.ChangedRowsSince(whole, first, end));
  // Three versions back covers just the last three calls, rows 37, 38 and 39.
  ASSERT_TRUE(t.ChangedRowsSince(t.version() - 3, first, end));
  EXPECT_EQ(first, 37);
  EXPECT_EQ(end, 40);
  // A version the texture has not reached yet also asks for the whole picture.
  EXPECT_FALSE(t.ChangedRowsSince(t.version() + 1, first, end));
}

}  // namespace
}  // namespace engine::test
