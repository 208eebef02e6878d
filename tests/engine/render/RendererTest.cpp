/*
 * Runs frames through the renderer and checks what it chose to draw: batches, instance data,
 * hidden voxels, budget and camera order. Most tests add mesh renderers through the fixture, step
 * one frame, then read the stats or the recorded passes. The fixture supplies the camera. The
 * setup tests build their own runtime instead, because the order in which renderer and components
 * come and go is what they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "engine/render/null/NullBackend.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

struct RendererTest : RenderFixture {
  RendererTest() {
    SceneObject& cam = rt.scene().CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -50});
  }

  // The base fixture is built before this member, so `material` is already set and the first group
  // shares it.
  std::vector<std::shared_ptr<Material>> mats = {material, std::make_shared<Material>(), std::make_shared<Material>()};

  // `count` voxels in three shared materials, spread so none encloses another.
  void AddVoxels(int count) {
    for (int i = 0; i < count; ++i) {
      // Rows of 100, two units apart: voxel 250 lands at x = 100, y = 4 with material 250 % 3 = 1.
      auto& r = AddRenderer(Vector3(float(i % 100) * 2.0f, float(i / 100) * 2.0f, 0.0f), mats[size_t(i) % 3]);
      r.SetUV({0.5f, 0.5f});
    }
  }

  // A solid block of voxels bound to a grid, one renderer per cell.
  std::vector<MeshRenderer*> AddBlock(int n, std::shared_ptr<VoxelOcclusionGrid>& grid) {
    grid = std::make_shared<VoxelOcclusionGrid>(Vector3Int(n));
    // Indexed by cell id, so a test can find the renderer of a cell through CellId.
    std::vector<MeshRenderer*> cells(size_t(n) * n * n);
    for (int id = 0; id < grid->cellCount(); ++id) {
      auto& r = AddRenderer(Vector3(grid->Coordinate(id)) * 0.1f);
      r.BindVoxelCell(grid, id);
      cells[size_t(id)] = &r;
    }
    return cells;
  }
};

TEST_F(RendererTest, DrawCallsDoNotGrowWithTheNumberOfVoxels) {
  AddVoxels(100);
  // A copy, since the next Frame would change the stats behind the reference. With 100 voxels all
  // three materials are already in use, so the draw calls should not rise.
  const RenderStats few = Frame();
  EXPECT_EQ(few.instances, 100);

  // Positions start again from index 0, so the first 100 overlap the earlier voxels. They count
  // all the same, as none is bound to a grid.
  AddVoxels(60000 - 100);
  const RenderStats many = Frame();
  EXPECT_EQ(many.instances, 60000);
  EXPECT_EQ(many.drawCalls, few.drawCalls);
  EXPECT_EQ(many.meshDrawCalls, 3);  // one per material
  EXPECT_LE(many.drawCalls, 8);
}

TEST_F(RendererTest, ASolidBlockSendsOnlyItsOuterShell) {
  std::shared_ptr<VoxelOcclusionGrid> grid;
  auto cells = AddBlock(40, grid);
  // Removing one layer on each side leaves 38 per axis: 64000 - 54872 = 9128 cells in the shell.
  const int shell = 40 * 40 * 40 - 38 * 38 * 38;
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, shell);
  EXPECT_EQ(s.hiddenVoxels, 38 * 38 * 38);

  // A face voxel falls: it is still drawn (it is falling), and the voxel
  // behind it shows at once.
  MeshRenderer& face = *cells[size_t(grid->CellId(0, 20, 20))];
  // The renderer stays enabled, so the voxel itself is still drawn; it only stops covering its
  // neighbours. The cell at (1, 20, 20) joins the shell, hence one more.
  face.SetVoxelStanding(false);
  s = Frame();
  EXPECT_EQ(s.instances, shell + 1);

  // The fallen voxel is put away (renderer off): the hole stays open.
  face.SetEnabled(false);
  s = Frame();
  // One voxel gone and one uncovered cancel out, so the hidden count below is what proves the hole
  // is still open.
  EXPECT_EQ(s.instances, shell);
  EXPECT_EQ(s.hiddenVoxels, 38 * 38 * 38 - 1);

  // The level is reset and rebuilt: everything enclosed is hidden again.
  face.SetVoxelStanding(true);
  face.SetEnabled(true);
  EXPECT_EQ(Frame().instances, shell);
}

TEST_F(RendererTest, InstancesOverTheBudgetAreDroppedCountedAndLoggedOnce) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](std::string_view sys, std::string_view line) {
    if (sys == "render") lines.emplace_back(line);
  });
  renderer->settings().maxInstancesPerFrame = 500;
  AddVoxels(600);
  RenderStats s = Frame();
  EXPECT_EQ(s.instances, 500);
  EXPECT_EQ(s.droppedInstances, 100);
  // A second frame over the same budget must add no further line.
  Frame();
  // Put back before the ASSERT, which may return early and would leave a sink that refers to the
  // destroyed `lines`.
  Log::SetSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("500"), std::string::npos);
}

TEST_F(RendererTest, RenderersAreGroupedByMeshMaterialAndShadowAndFilteredByLayer) {
  auto other = std::make_shared<Material>();
  auto sphere = Mesh::CreateSphere();
  AddRenderer({0, 0, 0});
  AddRenderer({1, 0, 0});
  AddRenderer({2, 0, 0}, other);
  AddRenderer({3, 0, 0}, nullptr, sphere);
  AddRenderer({4, 0, 0}).castShadows = false;
  AddRenderer({5, 0, 0}).SetEnabled(false);
  AddRenderer({6, 0, 0}).gameObject().SetActive(false);
  AddRenderer({7, 0, 0}).gameObject().SetLayer(5);
  // Clears bit 5, so this camera skips objects on layer 5.
  renderer->mainCamera()->cullingMask = ~(1u << 5);
  RenderStats s = Frame();
  // The objects at x = 0 to 4 are drawn; the disabled, inactive and masked ones are not. The first
  // two share a batch, while another material, another mesh and the shadow setting each open one,
  // making four.
  EXPECT_EQ(s.instances, 5);
  EXPECT_EQ(s.meshDrawCalls, 4);
  EXPECT_EQ(s.shadowDrawCalls, 3);  // the one that casts no shadow is left out
  EXPECT_EQ(renderer->frame().passes.size(), 1u);
}

TEST_F(RendererTest, InstanceDataCarriesTheTransformTextureCoordinateAndNeighbours) {
  auto& r = AddRenderer({1, 2, 3});
  r.transform().SetLocalScale(Vector3(0.5f));
  r.SetUV({0.25f, 0.75f});
  Frame();
  ASSERT_EQ(renderer->frame().instanceCount, 1u);
  // The rows hold the upper 3 x 4 part of the transform: scale on the diagonal, position in the
  // last column.
  const InstanceData& d = renderer->frame().passes[0].batches[0].data[0];
  EXPECT_FLOAT_EQ(d.row0[0], 0.5f);
  EXPECT_FLOAT_EQ(d.row0[3], 1.0f);
  EXPECT_FLOAT_EQ(d.row1[3], 2.0f);
  EXPECT_FLOAT_EQ(d.row2[3], 3.0f);
  EXPECT_FLOAT_EQ(d.uv[0], 0.25f);
  EXPECT_FLOAT_EQ(d.uv[1], 0.75f);
  EXPECT_EQ(d.flags, 1u);

  // A voxel with one standing neighbour above it carries that bit.
  auto grid = std::make_shared<VoxelOcclusionGrid>(Vector3Int(3));
  r.BindVoxelCell(grid, grid->CellId(1, 1, 1));
  AddRenderer({1, 2.1f, 3}).BindVoxelCell(grid, grid->CellId(1, 2, 1));
  Frame();
  bool found = false;
  const DrawBatch& batch = renderer->frame().passes[0].batches[0];
  // The order within the batch is not assumed, so the voxel is found by its position; the
  // neighbour sits at y = 2.1 to stay distinct.
  for (uint32_t k = 0; k < batch.count; ++k) {
    const InstanceData& i = batch.data[k];
    if (i.row0[3] == 1.0f && i.row1[3] == 2.0f) {
      found = true;
      // The neighbour above has offset (0, 1, 0), which is mask bit 1 + 3 * 2 + 9 * 1 = 16. The
      // mask is shifted up by one because bit 0 is already used.
      EXPECT_EQ(i.flags, 1u | ((1u << 16) << 1));
    }
  }
  // Without this, a batch lacking the voxel would pass unnoticed.
  EXPECT_TRUE(found);
}

TEST(RendererSetupTest, RenderersMadeBeforeTheRendererAreAdoptedAndDestroyedOnesLeave) {
  Runtime rt;
  SceneObject& a = rt.scene().CreateObject("a");
  auto& ra = a.AddComponent<MeshRenderer>();
  ra.mesh = Mesh::CreateCube();
  SceneObject& b = rt.scene().CreateObject("b");
  // The mesh is shared, so it outlives object a, which is destroyed below.
  b.AddComponent<MeshRenderer>().mesh = ra.mesh;
  b.AddComponent<Camera>();
  auto renderer = Renderer::Install(rt);
  EXPECT_EQ(renderer->meshRendererCount(), 2);
  EXPECT_EQ(renderer->mainCamera(), b.GetComponent<Camera>());
  // `ra` belongs to this object and must not be used from here on.
  rt.scene().Destroy(a);
  rt.Step();
  EXPECT_EQ(renderer->meshRendererCount(), 1);
  EXPECT_EQ(renderer->stats().instances, 1);
  // The cast is unchecked and holds only while Install picks the null backend for this runtime.
  EXPECT_EQ(static_cast<NullBackend&>(renderer->backend()).framesDrawn(), 1);
  std::string error;
  // The null backend has no picture to save, so the call must fail and give a reason.
  EXPECT_FALSE(renderer->SaveScreenshot("/tmp/never.png", error));
  EXPECT_FALSE(error.empty());
}

TEST(RendererSetupTest, ARendererThatGoesFirstLeavesNoDanglingRegistration) {
  Runtime rt;
  // Built by hand rather than installed, so the runtime and this test hold the references; both
  // are dropped below, while the components still exist.
  auto renderer = std::make_shared<Renderer>(rt, nullptr);
  rt.SetRenderer(renderer);
  SceneObject& a = rt.scene().CreateObject("a");
  a.AddComponent<MeshRenderer>();
  a.AddComponent<Camera>();
  rt.SetRenderer(nullptr);
  renderer.reset();
  // Switching off and destroying must not reach the dead renderer.
  a.SetActive(false);
  rt.scene().DestroyImmediate(a);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndTheLowestIsMain) {
  SceneObject& o = rt.scene().CreateObject("Overlay");
  auto& overlay = o.AddComponent<Camera>();
  overlay.depth = 5;
  overlay.clearFlags = Camera::ClearFlags::DepthOnly;
  AddRenderer({0, 0, 0});
  RenderStats s = Frame();
  EXPECT_EQ(renderer->frame().passes.size(), 2u);
  EXPECT_NE(renderer->mainCamera(), &overlay);
  EXPECT_EQ(renderer->frame().passes[1].clearFlags, int(Camera::ClearFlags::DepthOnly));
  // Instances are summed over passes: one cube times two cameras.
  EXPECT_EQ(s.instances, 2);  // the cube is drawn by both
}

}  // namespace
}  // namespace engine::test
