// Standing voxels are drawn from instances kept between frames: whatever
// happens to the model, a frame must draw exactly what writing every
// renderer afresh would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

// One drawn instance in world space, rounded so that the GPU-side product
// of a kept group's matrix and its instance compares with the CPU's.
struct Drawn {
  std::array<long, 12> m{};
  std::array<float, 2> uv{};
  uint32_t flags = 0;
  bool operator<(const Drawn& o) const { return std::tie(m, uv, flags) < std::tie(o.m, o.uv, o.flags); }
  bool operator==(const Drawn& o) const { return m == o.m && uv == o.uv && flags == o.flags; }
};

Drawn Make(const Matrix4x4& world, const float (&uv)[2], uint32_t flags) {
  Drawn d;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) d.m[size_t(r * 4 + c)] = std::lround(world[c][r] * 1000.0f);
  d.uv = {uv[0], uv[1]};
  d.flags = flags;
  return d;
}

struct KeptVoxelInstancesTest : RenderFixture {
  KeptVoxelInstancesTest() {
    SceneObject& cam = rt.scene().CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -50});
  }

  std::shared_ptr<VoxelOcclusionGrid> grid;
  Transform* model = nullptr;
  std::vector<MeshRenderer*> cells;
  std::shared_ptr<Material> other = std::make_shared<Material>();

  // A solid n x n x n model under one parent, every voxel bound to its cell.
  void Build(int n) {
    grid = std::make_shared<VoxelOcclusionGrid>(Vector3Int(n));
    model = &rt.scene().CreateObject("Model").transform();
    model->SetPosition({1.5f, -2.0f, 4.0f});
    for (int id = 0; id < grid->cellCount(); ++id) {
      SceneObject& o = rt.scene().CreateObject("Voxel", model);
      o.transform().SetLocalPosition(Cell(id));
      o.transform().SetLocalScale(Vector3(0.1f));
      auto& r = o.AddComponent<MeshRenderer>();
      r.mesh = cube;
      r.material = id % 2 ? material : other;
      r.SetUV({float(id % 7) * 0.125f, 0.5f});
      r.BindVoxelCell(grid, id);
      cells.push_back(&r);
    }
  }

  Vector3 Cell(int id) const { return Vector3(grid->Coordinate(id)) * 0.1f; }

  // What the first camera's pass drew.
  std::vector<Drawn> Drawing() const {
    std::vector<Drawn> out;
    for (const DrawBatch& b : renderer->frame().passes[0].batches)
      for (uint32_t k = 0; k < b.count; ++k) {
        const InstanceData& i = b.data[k];
        Matrix4x4 local(1.0f);
        for (int c = 0; c < 4; ++c) local[c] = Vector4(i.row0[c], i.row1[c], i.row2[c], c == 3 ? 1.0f : 0.0f);
        out.push_back(Make(b.model * local, i.uv, i.flags));
      }
    std::sort(out.begin(), out.end());
    return out;
  }

  // A backend's copies of the kept groups, refreshed as a backend may:
  // wholly when new or too small, else only where the batch says it changed.
  struct Copy {
    std::vector<InstanceData> data;
    size_t capacity = 0;
  };
  std::map<uint64_t, Copy> copies;

  // Whether every kept batch's copy, so refreshed, holds what it draws.
  bool CopiesHold() {
    for (const DrawBatch& b : renderer->frame().passes[0].batches) {
      if (!b.keptId) continue;
      Copy& c = copies[b.keptId];
      if (c.capacity < b.keptSize) {
        c.capacity = std::max<size_t>(b.keptSize, c.capacity * 3 / 2);
        c.data.assign(b.data, b.data + b.keptSize);
      } else {
        c.data.resize(b.keptSize);
        for (uint32_t k = b.changedFirst; k < std::min(b.changedEnd, b.keptSize); ++k) c.data[k] = b.data[k];
      }
      if (std::memcmp(c.data.data(), b.data, sizeof(InstanceData) * b.count) != 0) return false;
    }
    return true;
  }

  // What writing every renderer afresh draws.
  std::vector<Drawn> Reference() const {
    std::vector<Drawn> out;
    for (MeshRenderer* r : cells) {
      if (!r->isActiveAndEnabled()) continue;
      const int c = r->voxelCell();
      const bool standing = c >= 0 && grid->standing(c);
      if (standing && grid->hidden(c)) continue;
      const float uv[2] = {r->uv().x, r->uv().y};
      const uint32_t flags = (r->useUV() ? 1u : 0u) | (standing ? grid->neighbourMask(c) << 1 : 0u);
      out.push_back(Make(r->transform().localToWorldMatrix(), uv, flags));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(KeptVoxelInstancesTest, EveryChangeToTheModelIsDrawnAsAFreshWriteWouldDrawIt) {
  Build(6);
  Transform& elsewhere = rt.scene().CreateObject("Elsewhere").transform();
  elsewhere.SetPosition({-3.0f, 1.0f, 0.0f});
  std::mt19937 rng(7);
  auto pick = [&] { return cells[std::uniform_int_distribution<size_t>(0, cells.size() - 1)(rng)]; };
  auto coin = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(rng) == 0; };
  Frame();
  ASSERT_EQ(Drawing(), Reference());
  ASSERT_TRUE(CopiesHold());
  for (int step = 0; step < 120; ++step) {
    for (int k = 0; k < 6; ++k) {
      MeshRenderer& r = *pick();
      Transform& t = r.transform();
      switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
        case 0:  // knocked off: it stops standing and falls away
          r.SetVoxelStanding(false);
          t.SetParent(&elsewhere, true);
          t.SetPosition(t.position() + Vector3(0.0f, -0.3f, 0.1f));
          break;
        case 1:  // put back into its cell
          t.SetParent(model, false);
          t.SetLocalPosition(Cell(r.voxelCell()));
          t.SetLocalScale(Vector3(0.1f));
          r.SetVoxelStanding(true);
          break;
        case 2:
          r.SetEnabled(!r.enabled());
          break;
        case 3:
          r.gameObject().SetActive(!r.gameObject().activeSelf());
          break;
        case 4:  // recoloured
          r.SetUV({float(step % 5) * 0.2f, 0.25f});
          break;
        case 5:  // a standing voxel nudged within the model
          t.SetLocalPosition(t.localPosition() + Vector3(0.01f, 0.0f, 0.0f));
          break;
        case 6:  // a standing voxel given another parent where it is
          t.SetParent(coin(2) ? &elsewhere : model, true);
          break;
        default:  // another material, told
          r.material = r.material == material ? other : material;
          r.MarkChanged();
          break;
      }
    }
    if (coin(4)) model->SetLocalRotation(glm::angleAxis(float(step) * 0.1f, glm::normalize(Vector3(0, 1, 0.3f))));
    if (coin(10)) elsewhere.SetPosition(elsewhere.position() + Vector3(0.1f, 0.0f, 0.0f));
    // Now and then a camera that sees none of them: the kept groups are
    // not drawn, and must keep their changes for when they are again.
    Camera& camera = *renderer->mainCamera();
    camera.cullingMask = coin(8) ? 0u : 0xFFFFFFFFu;
    Frame();
    if (camera.cullingMask == 0u) continue;
    ASSERT_EQ(Drawing(), Reference()) << "after step " << step;
    ASSERT_TRUE(CopiesHold()) << "after step " << step;
  }
}

TEST_F(KeptVoxelInstancesTest, AStandingModelWritesNothingFrameToFrameHoweverItTurns) {
  Build(20);
  const int shell = 20 * 20 * 20 - 18 * 18 * 18;
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, shell);
  EXPECT_EQ(s.hiddenVoxels, 18 * 18 * 18);
  EXPECT_EQ(renderer->meshRendererCount(), 20 * 20 * 20);

  // Instances of the kept groups rewritten for this frame.
  auto changed = [&] {
    uint32_t n = 0;
    for (const DrawBatch& b : renderer->frame().passes[0].batches)
      if (b.keptId) n += b.changedEnd - b.changedFirst;
    return n;
  };
  model->SetLocalRotation(glm::angleAxis(0.3f, Vector3(0, 1, 0)));
  s = Frame();
  EXPECT_EQ(s.instances, shell);
  for (const DrawBatch& b : renderer->frame().passes[0].batches) EXPECT_NE(b.keptId, 0u);
  EXPECT_EQ(renderer->frame().instanceCount, 0u);  // nothing written into the frame's upload
  EXPECT_EQ(changed(), 0u);
  EXPECT_EQ(Drawing(), Reference());

  // One voxel knocked off: it alone is written each frame; the kept
  // instances change where it was and around it, and only then.
  MeshRenderer& face = *cells[size_t(grid->CellId(0, 10, 10))];
  face.SetVoxelStanding(false);
  face.transform().SetPosition(face.transform().position() + Vector3(-1.0f, 0.0f, 0.0f));
  s = Frame();
  EXPECT_EQ(s.instances, shell + 1);
  EXPECT_EQ(renderer->frame().instanceCount, 1u);
  EXPECT_GT(changed(), 0u);
  EXPECT_EQ(Drawing(), Reference());
  Frame();
  EXPECT_EQ(changed(), 0u);
}

TEST_F(KeptVoxelInstancesTest, TheShadowViewHoldsTheKeptVoxelsAsItHoldsWrittenOnes) {
  Build(8);
  // Knock a whole face off and a corner, so the box the kept groups hold
  // shrinks and must be counted again.
  for (int id = 0; id < grid->cellCount(); ++id) {
    const Vector3Int c = grid->Coordinate(id);
    if (c.x == 7 || (c.x == 0 && c.y == 0 && c.z == 0)) cells[size_t(id)]->SetEnabled(false);
  }
  Frame();
  const Matrix4x4 kept = renderer->frame().light.shadowViewProjection;
  ASSERT_TRUE(renderer->frame().light.shadows);
  // The same voxels written afresh every frame.
  for (MeshRenderer* r : cells) r->BindVoxelCell(nullptr, -1);
  Frame();
  ASSERT_EQ(renderer->frame().passes[0].batches[0].keptId, 0u);
  const Matrix4x4 written = renderer->frame().light.shadowViewProjection;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(kept[c][r], written[c][r], 1e-5f);
}

TEST_F(KeptVoxelInstancesTest, KeptVoxelsCountAgainstTheBudgetAndLeaveWithTheirObjects) {
  Build(4);
  renderer->settings().maxInstancesPerFrame = 20;
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, 20);
  EXPECT_EQ(s.droppedInstances, 64 - 8 - 20);
  renderer->settings().maxInstancesPerFrame = 60000;

  // Destroyed while kept: gone from the next frame, nothing left dangling.
  MeshRenderer* corner = cells[0];
  cells.erase(cells.begin());
  rt.scene().Destroy(corner->gameObject());
  s = Frame();
  EXPECT_EQ(s.instances, 64 - 8 - 1);
  EXPECT_EQ(renderer->meshRendererCount(), 63);
  EXPECT_EQ(Drawing(), Reference());

  // Another renderer bound to a voxel's cell takes it over; the first is
  // drawn on as a plain renderer, and the renderer can go first.
  MeshRenderer& first = *cells[5];
  MeshRenderer& second = AddRenderer(first.transform().position());
  second.BindVoxelCell(grid, first.voxelCell());
  EXPECT_EQ(first.voxelCell(), -1);
  EXPECT_EQ(second.voxelCell(), 5 + 1);
  EXPECT_EQ(Frame().instances, 64 - 8 - 1 + 1);
  rt.SetRenderer(nullptr);
  renderer.reset();
  rt.scene().DestroyImmediate(first.gameObject());
  rt.scene().DestroyImmediate(second.gameObject());
}

}  // namespace
}  // namespace engine::test
