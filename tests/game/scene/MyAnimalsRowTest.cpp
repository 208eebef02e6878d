#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ModelViewer.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ModelManifest.h"
#include "tests/game/voxels/ModelShapes.h"
#include "tests/game/voxels/SceneShapes.h"
#include "tests/game/voxels/TempDir.h"

namespace kestrabo::test {
namespace {

using namespace engine;

struct Chip {
  std::string name;
  bool current;
};

// The names on the "my animals" row, left to right, and which is lit.
std::vector<Chip> RowOf(Scene& scene) {
  std::vector<Chip> chips;
  SceneObject* row = scene.Find("MyAnimals");
  if (!row) return chips;
  for (Transform* t : row->transform().children()) {
    if (t->gameObject().name != "Chip") continue;
    const Image* box = t->gameObject().GetComponent<Image>();
    const Text* text = t->GetChild(0)->gameObject().GetComponent<Text>();
    chips.push_back({text->text, box->color.r > 0.9f});
  }
  return chips;
}

TEST(MyAnimalsRow, TheViewerShowsThePlayersModelsAfterTheBuiltInOnes) {
  const auto manifest = FindModelManifest();
  ASSERT_TRUE(manifest);
  const size_t builtIn = ReadModelManifest(*manifest).manifest->models.size();
  TempDir dir;
  const char* names[] = {"ant", "bee", "cricket", "dragonfly", "earwig", "firefly"};
  for (int i = 0; i < 6; ++i) dir.WriteModel(std::string("models/") + names[i] + ".vox", Block(3 + i, 3, 4, 9));
  dir.WriteModel("models/apart.vox", test::TwoLargeParts());  // left out: no chip

  struct Case {
    int model;
    std::vector<Chip> row;
  };
  const Case cases[] = {
      // A built-in animal: the row is there, nothing lit.
      {0, {{"ant", false}, {"bee", false}, {"cricket", false}, {"dragonfly", false}, {"+2 more", false}}},
      {int(builtIn) + 1, {{"ant", false}, {"bee", true}, {"cricket", false}, {"dragonfly", false}, {"+2 more", false}}},
      // Past the first four, the row moves on to keep the one on show.
      {int(builtIn) + 5,
       {{"cricket", false}, {"dragonfly", false}, {"earwig", false}, {"firefly", true}, {"+2 more", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Runtime rt;
    rt.SetScreen(std::make_shared<Screen>(540, 960));
    EventSystem::Install(rt)->SetScreenSize(540, 960);
    Renderer::Install(rt);
    ModelViewer::Options options;
    options.modelIndex = c.model;
    options.userModels = dir.path() / "models";
    ModelViewer::Register(rt, options);
    rt.sceneManager().LoadNow(ModelViewer::kSceneName);
    rt.Step();
    const std::vector<Chip> row = RowOf(rt.scene());
    ASSERT_EQ(row.size(), c.row.size());
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].name, c.row[i].name);
      EXPECT_EQ(row[i].current, c.row[i].current) << row[i].name;
    }
  }
  // The model on show is the player's own: "firefly", 8 x 3 x 4 voxels.
  ModelViewer::Options options;
  options.modelIndex = int(builtIn) + 5;
  options.userModels = dir.path() / "models";
  std::string notice;
  const ModelViewer::Model m = ModelViewer::LoadModel(options, notice);
  EXPECT_EQ(m.name, "firefly");
  EXPECT_EQ(m.cells.size(), size_t(8 * 3 * 4));
  EXPECT_EQ(m.myAnimal, 5);

  // Without the player's models there is no row.
  options.userModels = dir.path() / "none";
  options.modelIndex = 0;
  EXPECT_TRUE(ModelViewer::LoadModel(options, notice).myAnimals.empty());
}

}  // namespace
}  // namespace kestrabo::test
