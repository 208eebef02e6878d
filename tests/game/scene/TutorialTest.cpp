// The aiming demonstration of a new player's first level: it starts as the
// level stands and aims at the animal; the touches are the demonstration's
// until OK or the player's own pull of the handle, OK is taken even while
// the panel fades in, the demonstration fires nothing, and the handle ends
// exactly where it began.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/TutorialManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/ScreensBuilder.h"
#include "game/panels/UITutorialPanel.h"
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
  // World distance from `p` to the nearest voxel still standing.
  float NearestStandingVoxel(const engine::Vector3& p) {
    float best = 1e9f;
    const engine::Transform& model = *scene.constructor->ModelVoxelsParent;
    for (int i = 0; i < model.childCount(); ++i) {
      const engine::SceneObject& o = model.GetChild(i)->gameObject();
      if (o.activeInHierarchy()) best = std::min(best, glm::distance(o.transform().position(), p));
    }
    return best;
  }
  // The hand's picture on the screen.
  engine::Rect HandRect() {
    engine::Rect r = engine::Rect::MinMaxRect(1e9f, 1e9f, -1e9f, -1e9f);
    const engine::Transform& hand = *tutorial().ShowHandImage;
    for (int i = 0; i < hand.childCount(); ++i) {
      const engine::Rect c = hand.GetChild(i)->gameObject().GetComponent<engine::RectTransform>()->screenRect();
      r = engine::Rect::MinMaxRect(std::min(r.xMin(), c.xMin()), std::min(r.yMin(), c.yMin()),
                                   std::max(r.xMax(), c.xMax()), std::max(r.yMax(), c.yMax()));
    }
    return r;
  }
  void OpenFresh() {
    Open();
    ASSERT_TRUE(StepUntil([&] { return tutorial().Demonstrating(); }, 60 * 10));
  }
};

// The demonstration aims at the animal, with the hand clear of the gun
// buttons; the player's taps elsewhere do nothing meanwhile; OK ends it
// and the handle comes back to its exact place.
TEST_F(TutorialFixture, TheDemonstrationAimsAtTheAnimalAndHoldsTheOtherTouchesUntilOk) {
  OpenFresh();
  ASSERT_TRUE(StepUntil([&] { return PanelUp(); }, 60 * 3));
  const engine::Vector3 rest = scene.aim->transform().localPosition();
  // Wait for the pull to arrive.
  for (int i = 0; i < 60 * 6; ++i) StepWithoutShots();
  EXPECT_TRUE(scene.aim->Dragging);
  EXPECT_GT(glm::distance(scene.aim->transform().localPosition(), rest), 1.0f) << "the handle is pulled";
  EXPECT_TRUE(scene.aim->Hitted) << "the aim meets the model";
  EXPECT_LT(NearestStandingVoxel(scene.aim->HittedPosition), 0.5f) << "on the animal, not beside it";
  const engine::Rect hand = HandRect();
  for (UIPowerUpShower* gun : scene.guns) {
    if (gun->transform().localScale().x <= 0.0f) continue;
    const engine::Rect button = gun->GetComponent<engine::RectTransform>()->screenRect();
    const bool overlap = hand.xMin() < button.xMax() && button.xMin() < hand.xMax() && hand.yMin() < button.yMax() &&
                         button.yMin() < hand.yMax();
    EXPECT_FALSE(overlap) << "the hand points at no gun button: " << gun->gameObject().name;
  }

  // The player's taps elsewhere meanwhile do nothing: the shop stays shut.
  engine::SceneObject& shop = scene.screens.screens.shopButton->gameObject();
  const int screen = scene.ui->CurrentPanel();
  events->Tap(3, CentreOf(shop));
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

// The player's own pull of the handle ends the demonstration as OK does,
// at any moment of it, and the release of that pull is the first shot.
TEST_F(TutorialFixture, APullOfTheHandleEndsItAndShoots) {
  for (const int wait : {2, 60 * 3}) {  // as it begins, and with the pull under way
    SCOPED_TRACE(wait);
    GameSceneHarness h;
    std::string why;
    ASSERT_TRUE(h.Init(why)) << why;
    h.Open();
    TutorialManager& t = *h.scene.tutorial.manager;
    ASSERT_TRUE(h.StepUntil([&] { return t.Demonstrating() && h.scene.shooting->AwaitingShot; }, 60 * 15));
    h.Step(wait);
    const engine::Vector3 rest = h.scene.aim->ParentGo->position();  // the handle rests on its anchor
    const engine::Vector2 handle = h.scene.aim->GetComponent<engine::RectTransform>()->screenRect().center();
    h.events->PointerDown(4, handle);
    h.Step();
    EXPECT_FALSE(t.Demonstrating()) << "the pull ends it at once";
    EXPECT_LT(glm::distance(h.scene.aim->transform().position(), rest), 1e-3f) << "the pull starts from the rest";
    for (int i = 1; i <= 12; ++i) {
      h.events->PointerMove(4, handle + engine::Vector2(-4.0f * float(i), -9.0f * float(i)));
      h.Step();
    }
    EXPECT_TRUE(h.scene.aim->Dragging) << "the finger has the handle";
    h.events->PointerUp(4, handle + engine::Vector2(-48.0f, -108.0f));
    ASSERT_TRUE(h.StepUntil([&] { return !h.resources.stats->shots.empty(); }, 60 * 2)) << "the release shoots";
    EXPECT_EQ(h.resources.stats->releases[ProjectileType::Normal], 1);
    h.Step(60);
    EXPECT_FALSE(h.scene.tutorial.panel->gameObject().activeSelf()) << "the panel has gone as after OK";
    EXPECT_TRUE(h.scene.screens.screens.column->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    EXPECT_FALSE(t.ShowHandImage->gameObject().activeSelf());
    EXPECT_LT(glm::distance(h.scene.aim->transform().position(), rest), 1e-3f) << "back at its rest after the shot";
  }
}

// A new player gets the demonstration the moment the first level stands
// in view (the loading card begins to fade), and can pull from then on.
TEST_F(TutorialFixture, ItStartsAsSoonAsTheLevelStands) {
  Open();
  ASSERT_TRUE(
      StepUntil([&] { return scene.shooting->EndingPieceCount > 0 && scene.gameManager->SceneReady; }, 60 * 15));
  EXPECT_FALSE(tutorial().Demonstrating()) << "nothing of it is shown under the card";
  const int stood = rt.time().frameCount;
  ASSERT_TRUE(StepUntil([&] { return tutorial().Demonstrating() && PanelUp(); }, 60 * 3));
  EXPECT_LE(rt.time().frameCount - stood, 3) << "frames from the level standing to the demonstration";
  ASSERT_TRUE(StepUntil([&] { return scene.shooting->AwaitingShot; }, 60 * 3));
  EXPECT_LE(rt.time().frameCount - stood, 60) << "frames until a pull can shoot: the aiming part grows in";
  EXPECT_TRUE(engine::CanvasGroup::Resolve(scene.aim->gameObject()).blocksRaycasts) << "the handle takes a finger";
  EXPECT_FALSE(engine::CanvasGroup::Resolve(scene.screens.screens.shopButton->gameObject()).blocksRaycasts);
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
