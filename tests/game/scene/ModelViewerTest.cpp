#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/scene/ModelViewer.h"
#include "game/scene/ViewerFrameCounter.h"

namespace kestrabo::test {
namespace {

using namespace engine;

// The viewer as the executable runs it, headless.
struct ModelViewerTest : ::testing::Test {
  Runtime rt;
  std::shared_ptr<Input> input = std::make_shared<Input>();
  std::shared_ptr<Renderer> renderer;

  void Open(ModelViewer::Options options) {
    rt.SetScreen(std::make_shared<Screen>(540, 960));
    rt.SetInput(input);
    rt.AddSystem(input);
    EventSystem::Install(rt)->SetScreenSize(540, 960);
    renderer = Renderer::Install(rt);
    ModelViewer::Register(rt, options);
    rt.sceneManager().LoadNow(ModelViewer::kSceneName);
    rt.Step();
  }
};

// Counts the cells of a model that touch empty space on a face (what can be seen).
int Surface(const ModelViewer::Model& m) {
  VoxelOcclusionGrid g(m.gridSize);
  for (int id : m.cells) g.SetLive(id, true);
  return static_cast<int>(m.cells.size()) - g.CountHidden();
}

TEST_F(ModelViewerTest, WithoutADatabaseTheTestCubesStandOnTheGroundAndOnlyTheirSurfaceIsDrawn) {
  ModelViewer::Options options;
  options.manifest = "/no/such/manifest.toml";
  Open(options);
  const ModelViewer::Model test = ModelViewer::MakeTestModel();
  ASSERT_GT(test.cells.size(), 1000u);
  const RenderStats& s = renderer->stats();
  // The model's visible cubes plus the two ground parts.
  EXPECT_EQ(s.instances, Surface(test) + 2);
  EXPECT_LT(s.instances, static_cast<int>(test.cells.size()) / 2);
  EXPECT_LE(s.meshDrawCalls, 5);  // three voxel materials, grass, soil
  EXPECT_GT(s.uiQuads, 20);       // the overlay is drawn
  // Every colour points inside the palette, at a texel centre.
  for (const Vector2& uv : test.uvs) {
    EXPECT_GT(uv.x, 0.0f);
    EXPECT_LT(uv.x, 1.0f);
    EXPECT_GT(uv.y, 0.0f);
    EXPECT_LT(uv.y, 1.0f);
  }
}

TEST_F(ModelViewerTest, ASwipeTurnsTheModelAndTheCounterCountsFrames) {
  ModelViewer::Options options;
  options.manifest = "/no/such/manifest.toml";
  Open(options);
  SceneObject* model = rt.scene().Find("Model");
  ASSERT_NE(model, nullptr);
  const float before = model->transform().localEulerAngles().y;
  input->QueuePointer(Input::PointerAction::Down, {200, 500});
  rt.Step();
  for (int i = 1; i <= 6; ++i) {
    input->QueuePointer(Input::PointerAction::Move, {200.0f + 20.0f * i, 500});
    rt.Step();
  }
  auto turned = [&] { return std::fmod(before - model->transform().localEulerAngles().y + 360.0f, 360.0f); };
  // 120 pixels at 96 dpi is 1.25 inches: 112.5 degrees to the right (the heading falls).
  EXPECT_NEAR(turned(), 112.5f, 0.01f);
  // After the release it glides on a little and comes to rest.
  input->QueuePointer(Input::PointerAction::Up, {320, 500});
  rt.Run(120);
  const float rest = turned();
  EXPECT_GT(rest, 112.5f);
  EXPECT_LT(rest, 240.0f);
  rt.Run(10);
  EXPECT_FLOAT_EQ(turned(), rest);

  ViewerFrameCounter* counter = nullptr;
  for (auto& o : rt.scene().objects())
    if (auto* c = o->GetComponent<ViewerFrameCounter>()) counter = c;
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(counter->label, nullptr);
  EXPECT_NE(counter->label->text.find(std::to_string(rt.time().frameCount)), std::string::npos);
}

TEST_F(ModelViewerTest, AModelIndexPastTheDatabaseFallsBackToTheTestCubesWithANotice) {
  ModelViewer::Options options;
  options.manifest = "/no/such/manifest.toml";
  options.modelIndex = 100000;
  std::string notice;
  ModelViewer::Model m = ModelViewer::LoadModel(options, notice);
  EXPECT_FALSE(notice.empty());
  EXPECT_EQ(m.cells.size(), ModelViewer::MakeTestModel().cells.size());
}

}  // namespace
}  // namespace kestrabo::test
