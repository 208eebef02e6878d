// The aiming demonstration of a new player's first level: the touches are
// the demonstration's until OK, OK is taken even while the panel fades in,
// nothing is fired, and the handle ends exactly where it began.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UITutorialPanel.h"
#include "game/hud/UIManager.h"
#include "game/panels/ScreensBuilder.h"
#include "game/shooting/ProjectileController.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

struct TutorialFixture : GameSceneFixture {
  TutorialManager& tutorial() { return *scene.tutorial.manager; }
  UITutorialPanel& panel() { return *scene.tutorial.panel; }
  bool PanelUp() { return panel().gameObject().activeSelf(); }
  engine::Vector2 CentreOf(const engine::SceneObject& o) {
    return o.GetComponent<engine::RectTransform>()->screenRect().center();
  }
  engine::SceneObject& OkButton() { return *rt.scene().Find("OkButton"); }
  // Projectiles in play (the shop keeps one aside, inactive, for the skins' calls).
  int Projectiles() {
    int n = 0;
    for (const auto& o : rt.scene().objects())
      n += o->activeInHierarchy() && o->GetComponent<ProjectileController>() != nullptr;
    return n;
  }
  // Steps one frame and checks that nothing has been fired.
  void StepWithoutShots() {
    Step();
    ASSERT_FALSE(scene.aim->WantShootProjective) << "frame " << rt.time().frameCount;
    ASSERT_EQ(Projectiles(), 0);
  }
  void OpenFresh() {
    Open();
    ASSERT_TRUE(StepUntil([&] { return tutorial().Demonstrating(); }, 60 * 10));
  }
};

TEST_F(TutorialFixture, TheDemonstrationHoldsTheTouchesUntilOkAndFiresNothing) {
  OpenFresh();
  ASSERT_TRUE(StepUntil([&] { return PanelUp(); }, 60 * 3));
  const engine::Vector3 rest = scene.aim->transform().localPosition();
  // Wait for the pull to be under way.
  for (int i = 0; i < 60 * 3; ++i) StepWithoutShots();
  EXPECT_TRUE(scene.aim->Dragging);
  EXPECT_GT(glm::distance(scene.aim->transform().localPosition(), rest), 1.0f) << "the handle is pulled";

  // The player's taps and pulls meanwhile do nothing: the shop stays shut
  // and the handle follows the demonstration only.
  engine::SceneObject& shop = scene.screens.screens.shopButton->gameObject();
  const int screen = scene.ui->CurrentPanel();
  events->Tap(3, CentreOf(shop));
  const engine::Vector2 handle = CentreOf(scene.aim->gameObject());
  events->PointerDown(3, handle);
  for (int i = 0; i < 10; ++i) {
    events->PointerMove(3, handle + engine::Vector2(0.0f, -20.0f * float(i)));
    StepWithoutShots();
  }
  events->PointerUp(3, handle);
  for (int i = 0; i < 60; ++i) StepWithoutShots();
  EXPECT_EQ(scene.ui->CurrentPanel(), screen);
  EXPECT_TRUE(tutorial().Demonstrating());
  EXPECT_TRUE(PanelUp());

  // OK, through the pointer like a finger: the panel goes, the handle comes
  // back to its exact place and the touches return.
  events->Tap(3, CentreOf(OkButton()));
  ASSERT_TRUE(StepUntil([&] { return !tutorial().Demonstrating(); }, 60 * 5));
  for (int i = 0; i < 30; ++i) StepWithoutShots();
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(scene.aim->transform().position(), tutorial().InitialPosition);
  EXPECT_EQ(scene.aim->transform().localPosition(), rest);
  EXPECT_FALSE(scene.aim->Dragging) << "the aiming control is at rest, ready for a real pull";
  EXPECT_FALSE(scene.aim->UpdateTrajectoryPosition);
  EXPECT_TRUE(scene.screens.screens.column->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  EXPECT_EQ((*resources.stats).panels["tutorial"], 1);
  EXPECT_TRUE(resources.stats->releases.empty()) << "the demonstration's pull is no release";
  EXPECT_TRUE(resources.stats->shots.empty());

  events->Tap(3, CentreOf(shop));
  Step(60);
  EXPECT_NE(scene.ui->CurrentPanel(), screen) << "the shop opens again";
}

// OK pressed the moment the panel starts to fade in, before the pull has
// even begun: the demonstration still ends, and the handle, turned back
// before it got anywhere near the target, stands exactly where it began.
TEST_F(TutorialFixture, OkDuringTheFadeInEndsItAndTheHandleComesBackExactly) {
  OpenFresh();
  const engine::Vector3 rest = scene.aim->transform().localPosition();
  ASSERT_TRUE(StepUntil([&] { return PanelUp(); }, 60 * 3));
  Step();
  ASSERT_LT(panel().PanelCanvasGroup->alpha, 1.0f) << "still fading in";
  events->Tap(3, CentreOf(OkButton()));
  Step();
  EXPECT_TRUE(panel().ButtonOKPressed);
  ASSERT_TRUE(StepUntil([&] { return !tutorial().Demonstrating(); }, 60 * 5));
  Step(30);
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(scene.aim->transform().localPosition(), rest);
  EXPECT_EQ(Projectiles(), 0);
  EXPECT_FALSE(scene.aim->Dragging);
}

TEST_F(TutorialFixture, APlayerPastTheFirstLevelSeesNoDemonstration) {
  DataToSave record = DataToSave::SceneDefault();
  record.GameLevel = 1;
  record.LastTimestamp = SaveLoadManager::ToTicks(rt.clock().UtcNow());
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
  Open();
  ASSERT_TRUE(StepUntil([&] { return scene.shooting->AwaitingShot; }, 60 * 10));
  Step(60 * 3);
  EXPECT_FALSE(tutorial().Demonstrating());
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(resources.stats->panels.count("tutorial"), 0u);
}

}  // namespace
}  // namespace kestrabo::test
