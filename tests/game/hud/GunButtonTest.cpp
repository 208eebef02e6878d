/*
 * Builds four gun buttons and the buy button with the HUD's own builders and checks what the
 * player would see of them: scale, active images, texts and dimming. A test hands a gun its
 * counter through Initialize, changes the counter directly, and then calls the method that brings
 * the button up to date. Animated changes are routines, so they need frames stepped before their
 * result can be read. A hidden part may be either scaled to zero or deactivated, and the two
 * helpers Scale and Shown tell these apart.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/ProjSets.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/LockedGun.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/hud/detail/GunButtonBuilder.h"

namespace kestrabo {
namespace {

using engine::Vector3;

// Runs the buttons' routines from an object of its own, so that one can still be started after the
// gun's object has been deactivated.
struct Host : engine::Component {};

struct Buttons : ::testing::Test {
  engine::Runtime rt;
  Host* host = nullptr;
  UIManager* ui = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  std::vector<UIPowerUpShower*> guns;
  UIButtonWithPrice* buy = nullptr;

  Buttons() {
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    engine::SceneObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    // The order fixes the indexes the tests use: 0 is the normal ball, 1 the explosive gun, 2 the
    // lent shotgun, 3 the main machine gun. The size is read before the new button is added, so
    // they stand at heights 200, 380, 560 and 740.
    for (ProjectileType k : {ProjectileType::Normal, ProjectileType::Explosive, ProjectileType::ShotGunTMP,
                             ProjectileType::MachineGunMain})
      guns.push_back(&detail::BuildGunButton(scene, canvas.transform(), k, {-40.0f, 200.0f + 180.0f * guns.size()}));
    guns[2]->IsTemporary = true;
    buy = &detail::BuildBuyAmmoButton(scene, canvas.transform(), {40.0f, 200.0f});
    saveLoad = &scene.CreateObject("save").AddComponent<SaveLoadManager>();
    saveLoad->AllGunsTypes.assign(guns.begin(), guns.end());
    ui = &scene.CreateObject("ui").AddComponent<UIManager>();
    ui->mySaveLoadmgr = saveLoad;
    ui->BuyNewAmmoButton = buy;
    host = &scene.CreateObject("host").AddComponent<Host>();
    scene.EndConstruction();
    rt.Step();
  }
  // Makes a new counter at each call, so guns never share one; a count of -1 is what the normal
  // ball carries in place of a number of shots.
  static std::shared_ptr<ProjCounter> Counter(bool activated, int count) {
    auto c = std::make_shared<ProjCounter>();
    c->Activated = activated;
    c->Count = count;
    return c;
  }
  // Does not check that the routine has ended, so the caller must allow enough frames: 35 are 0.58
  // s, enough for a change that takes half a second.
  void Run(engine::Routine r, int frames) {
    host->StartRoutine(std::move(r));
    for (int i = 0; i < frames; ++i) rt.Step();
  }
  // Reads the image's own flag, whatever the state of its parents.
  static bool Shown(const engine::Image* image) { return image->gameObject().activeSelf(); }
  static float Scale(const engine::Transform* t) { return t->localScale().x; }
};

TEST_F(Buttons, StartHiddenUntilTheHudScalesThemUp) {
  for (UIPowerUpShower* g : guns) {
    EXPECT_EQ(Scale(&g->transform()), 0.0f);
    EXPECT_EQ(Scale(g->ExclamationMark), 0.0f);
  }
}

TEST_F(Buttons, TheNormalBallShowsNoCounterNoTimeMaskAndNoMark) {
  UIPowerUpShower& normal = *guns[0];
  normal.Initialize(Counter(true, -1), std::make_shared<ProjSets>());
  EXPECT_EQ(Scale(normal.ShowCounter), 0.0f);
  EXPECT_EQ(normal.PowerUpCountText->text, "-1");
  normal.Select();
  EXPECT_TRUE(Shown(normal.SelectedImage));
  EXPECT_FALSE(Shown(normal.TimeRemMaskShowingImage));
  // The mark starts at zero, so it is raised by hand first; otherwise the check below would hold
  // even if the routine did nothing.
  normal.ExclamationMark->SetLocalScale(Vector3(1.0f));
  Run(normal.TestExclamation(), 35);
  EXPECT_EQ(Scale(normal.ExclamationMark), 0.0f);
}

TEST_F(Buttons, AGunOutOfShotsRaisesItsMarkAndDropsItWhenAShotIsBought) {
  UIPowerUpShower& gun = *guns[1];
  gun.Initialize(Counter(true, 0), std::make_shared<ProjSets>());  // starts the test itself
  EXPECT_EQ(Scale(gun.ShowCounter), 1.0f);
  EXPECT_EQ(gun.PowerUpCountText->text, "0");
  EXPECT_FALSE(Shown(gun.myLockedGun->lockedImage)) << "owned: unlocked";
  // 15 frames are 0.25 s, half of the growth, so the mark must be between its two ends; the 20
  // more below take it to 0.58 s and full size.
  for (int i = 0; i < 15; ++i) rt.Step();
  EXPECT_GT(Scale(gun.ExclamationMark), 0.3f);
  EXPECT_LT(Scale(gun.ExclamationMark), 0.8f) << "grows over 0.5 s";
  for (int i = 0; i < 20; ++i) rt.Step();
  EXPECT_EQ(Scale(gun.ExclamationMark), 1.0f);

  // The count is written straight into the counter, so the text and the mark are each brought up
  // to date by their own call.
  gun.projCounter->Count = 1;
  gun.UpdateText();
  Run(gun.TestExclamation(), 35);
  EXPECT_EQ(Scale(gun.ExclamationMark), 0.0f);
  EXPECT_EQ(gun.PowerUpCountText->text, "1");
  gun.Select();
  EXPECT_TRUE(Shown(gun.TimeRemMaskShowingImage)) << "a counted gun shows its time mask";
}

// A lent gun's button is built as the game shows it: with no lock at all,
// whatever the record or the lending path do with its counter.
TEST_F(Buttons, OwnershipDecidesLockAndSizeAndALentGunHasNoLock) {
  UIPowerUpShower& bought = *guns[1];
  UIPowerUpShower& lent = *guns[2];
  // Walks the button's tree with a stack and counts the active objects named Padlock, leaving out
  // whole branches that are inactive. Scale plays no part, so a padlock in a button scaled to zero
  // still counts.
  auto padlocks = [](const UIPowerUpShower& g) {
    int shown = 0;
    std::vector<const engine::Transform*> open{&g.transform()};
    while (!open.empty()) {
      const engine::Transform* t = open.back();
      open.pop_back();
      if (!t->gameObject().activeInHierarchy()) continue;
      shown += t->gameObject().name == "Padlock";
      for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    return shown;
  };
  EXPECT_EQ(lent.myLockedGun, nullptr);
  EXPECT_EQ(padlocks(lent), 0) << "as built";
  // Starts as not activated, the state in which the bought gun further down does show its lock.
  lent.Initialize(Counter(false, 0), std::make_shared<ProjSets>());
  lent.projCounter->Activated = true;
  lent.projCounter->Count = 3;
  lent.UpdateProjectile(nullptr);
  EXPECT_EQ(padlocks(lent), 0) << "lent";
  EXPECT_EQ(Scale(&lent.transform()), 1.0f);
  lent.projCounter->Activated = false;
  lent.UpdateProjectile(nullptr);
  EXPECT_EQ(Scale(&lent.transform()), 0.0f) << "given back: hidden, not locked";

  bought.Initialize(Counter(false, 0), std::make_shared<ProjSets>());
  EXPECT_TRUE(Shown(bought.myLockedGun->lockedImage));
  EXPECT_EQ(padlocks(bought), 1);
  // Giving the gun back left it at zero, so it is scaled up again to let the bought gun's update
  // be seen to hide it.
  lent.transform().SetLocalScale(Vector3(1.0f));
  bought.projCounter->Activated = true;
  bought.UpdateProjectile(&lent);
  EXPECT_FALSE(Shown(bought.myLockedGun->lockedImage));
  EXPECT_EQ(padlocks(bought), 0);
  EXPECT_EQ(Scale(&bought.transform()), 1.0f);
  EXPECT_EQ(Scale(&lent.transform()), 0.0f) << "an owned gun hides its lent partner";
}

TEST_F(Buttons, OneGunIsSelectedAtATime) {
  for (UIPowerUpShower* g : guns) g->Initialize(Counter(true, 2), std::make_shared<ProjSets>());
  // Goes up the row and then back to the first gun, and checks all four after each choice, so a
  // highlight left on an earlier gun would be found.
  for (UIPowerUpShower* chosen : {guns[1], guns[3], guns[0]}) {
    ui->SelectCurrentProjectileAndDeselectOthers(chosen);
    for (UIPowerUpShower* g : guns) EXPECT_EQ(Shown(g->SelectedImage), g == chosen);
  }
}

TEST_F(Buttons, TheBuyButtonDimsWhenTheCoinsDoNotReach) {
  struct Case {
    int price, money;
    bool affordable;
  };
  // The first two cases sit on either side of the limit: 49 coins do not buy at 50, exactly 50 do.
  // The same button serves throughout, so the second case also shows that the dimming is undone.
  for (const Case& c : {Case{50, 49, false}, Case{50, 50, true}, Case{0, 0, true}, Case{20, 500, true}}) {
    ui->UpdateAmmoButtonMoney(c.price);
    Run(ui->CanAffordAmmoUpdateButton(c.price, c.money), 35);
    EXPECT_EQ(buy->buttonTextPrice->text, std::to_string(c.price));
    EXPECT_EQ(buy->AvailabilityCanvasGroup->interactable, c.affordable) << c.price << " for " << c.money;
    EXPECT_NEAR(buy->AvailabilityCanvasGroup->alpha, c.affordable ? 1.0f : 0.3f, 1e-4f);
  }
}

TEST_F(Buttons, ABoughtOrSpentShotPopsTheButtonOnlyWhileItIsShown) {
  UIPowerUpShower& gun = *guns[1];
  engine::Transform* picture = &gun.GraphicImage->transform();
  host->StartRoutine(gun.BuyNewAnimation());
  // One frame is enough to catch the picture above its normal size; the 20 that follow let it
  // settle back to 1.
  rt.Step();
  EXPECT_GT(Scale(picture), 1.05f) << "popping";
  for (int i = 0; i < 20; ++i) rt.Step();
  EXPECT_NEAR(Scale(picture), 1.0f, 1e-4f);

  gun.gameObject().SetActive(false);
  // Started on the host, which is still active, so the early end comes from the animation itself
  // and not from the gun's object being off.
  const engine::RoutineHandle h = host->StartRoutine(gun.BuyNewAnimation());
  rt.Step();
  EXPECT_FALSE(host->IsRoutineRunning(h)) << "a hidden button only waits a frame";
  EXPECT_NEAR(Scale(picture), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace kestrabo
