/*
 * Runs the assembled game scene through the shared fixture and checks it from two sides: how its
 * parts are joined, and how it behaves once stepped. Open starts a scene, the fixture counts
 * finished builds in builds and fills scene with the components of the latest one, and Step or
 * StepUntil then moves the game on, so pointers in scene are read only after a build. Wires turns
 * the references between components into a list of names and pointers, used after the first build
 * and again after a reload. Waits have a step limit, so a state that never comes fails the test
 * rather than hanging it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/HitWallManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/shooting/AutoRotator.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/SwipeToRotate.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

using Wire = std::pair<const char*, const void*>;

// Every reference the scene wires, by component and field.
std::vector<Wire> Wires(const KestraboScene& s) {
  // The components are dereferenced here and in the list below, so a missing one would crash
  // instead of being reported as a missing wire. The scene must be built before the call. Sound
  // and music are the exception: their own pointers are listed, so a null there is reported like
  // any other.
  const GameManager& gm = *s.gameManager;
  const LevelManager& lm = *s.levelManager;
  const ShootingManager& sm = *s.shooting;
  const SaveLoadManager& sl = *s.saveLoad;
  const UIManager& ui = *s.ui;
  const DestroyManager& dm = *s.destroyManager;
  const UIDrag& aim = *s.aim;
  const BallTrajectory& tr = *s.trajectory;
  const ObjectConstructor& oc = *s.constructor;
  // The pointers are of unrelated types and share one list as const void*. That keeps only whether
  // a reference is set: a field wired to the wrong object of the right type still passes. A new
  // reference in the scene needs its own entry here to be covered.
  return {
      {"GameManager.destrManager", gm.destrManager},
      {"GameManager.gameDifManager", gm.gameDifManager},
      {"GameManager.myAimController", gm.myAimController},
      {"GameManager.ShootingMgr", gm.ShootingMgr},
      {"GameManager.myUIMAnager", gm.myUIMAnager},
      {"GameManager.SaveLoadManager", gm.SaveLoadManager},
      {"GameManager.myLevelManager", gm.myLevelManager},
      {"GameManager.ObjectCreator", gm.ObjectCreator},
      {"LevelManager.myObjConstructor", lm.myObjConstructor},
      {"LevelManager.myDestrMgr", lm.myDestrMgr},
      {"LevelManager.gameDiffMAnager", lm.gameDiffMAnager},
      {"LevelManager.myShootMgr", lm.myShootMgr},
      {"LevelManager.SwipeToRotate", lm.SwipeToRotate},
      {"LevelManager.ObjectCreator", lm.ObjectCreator},
      {"LevelManager.myUIMAnager", lm.myUIMAnager},
      {"LevelManager.ShootingManager", lm.ShootingManager},
      {"LevelManager.saveLoadManager", lm.saveLoadManager},
      {"LevelManager.destroyManager", lm.destroyManager},
      {"LevelManager.CameraRotationParentLocal", lm.CameraRotationParentLocal},
      {"LevelManager.autoRotator", lm.autoRotator},
      {"LevelManager.SpecialLevelTextObject", lm.SpecialLevelTextObject},
      {"LevelManager.myBonusStarCouterUI", lm.myBonusStarCouterUI},
      {"ShootingManager.myLevelManager", sm.myLevelManager},
      {"ShootingManager.mysaveLoadMgr", sm.mysaveLoadMgr},
      {"ShootingManager.AimManager", sm.AimManager},
      {"ShootingManager.gameDifMgr", sm.gameDifMgr},
      {"ShootingManager.htWallMgr", sm.htWallMgr},
      {"ShootingManager.ballTrajectory", sm.ballTrajectory},
      {"ShootingManager.myUIAimSystem", sm.myUIAimSystem},
      {"ShootingManager.objectConstructor", sm.objectConstructor},
      {"ShootingManager.destroyManager", sm.destroyManager},
      {"ShootingManager.myCameraShaker", sm.myCameraShaker},
      {"SaveLoadManager.myLvlMgr", sl.myLvlMgr},
      {"SaveLoadManager.ShotMgr", sl.ShotMgr},
      {"SaveLoadManager.gameDifManager", sl.gameDifManager},
      {"SaveLoadManager.hitWallManager", sl.hitWallManager},
      {"SaveLoadManager.objectCreator", sl.objectCreator},
      {"UIManager.myLevelMAnager", ui.myLevelMAnager},
      {"UIManager.BuyNewAmmoButton", ui.BuyNewAmmoButton},
      {"UIManager.mySaveLoadmgr", ui.mySaveLoadmgr},
      {"UIManager.AimPanel", ui.AimPanel},
      {"UIManager.fadeInOutImage", ui.fadeInOutImage},
      {"UIManager.ProgressSlider", ui.ProgressSlider},
      {"UIManager.Slidertext", ui.Slidertext},
      {"UIManager.GamePlayCanvasGroup", ui.GamePlayCanvasGroup},
      {"DestroyManager.myCamera", dm.myCamera},
      {"DestroyManager.CameraShaker", dm.CameraShaker},
      {"DestroyManager.saveLoadMgr", dm.saveLoadMgr},
      {"DestroyManager.ObjConstructor", dm.ObjConstructor},
      {"DestroyManager.AimController", dm.AimController},
      {"DestroyManager.GameDiffMAnager", dm.GameDiffMAnager},
      {"DestroyManager.FakeDynamicsParent", dm.FakeDynamicsParent},
      {"DestroyManager.DynamicParent", dm.DynamicParent},
      {"UIDrag.myShootingManager", aim.myShootingManager},
      {"UIDrag.mainCamera", aim.mainCamera},
      {"UIDrag.UICamera", aim.UICamera},
      {"UIDrag.ObjectExtendBounds", aim.ObjectExtendBounds},
      {"UIDrag.ParentGo", aim.ParentGo},
      {"BallTrajectory.UICamera", tr.UICamera},
      {"BallTrajectory.mainCameraTranf", tr.mainCameraTranf},
      {"BallTrajectory.ResetPosition", tr.ResetPosition},
      {"BallTrajectory.destroyManager", tr.destroyManager},
      {"BallTrajectory.To", tr.To},
      {"BallTrajectory.Target", tr.Target},
      {"ObjectConstructor.VoxelsGridParent", oc.VoxelsGridParent},
      {"ObjectConstructor.ModelVoxelsParent", oc.ModelVoxelsParent},
      {"ObjectConstructor.CreatedInBBox", oc.CreatedInBBox.get()},
      {"ObjectConstructor.voxelDatabase", oc.voxelDatabase.get()},
      {"SwipeToRotate.toRotate", s.swipe->toRotate},
      {"AutoRotator.toRotate", s.sway->toRotate},
      {"HitWallManager.LocalHitWall", s.hitWall->LocalHitWall},
      {"GameDifficultyManager.mySAveLoadMgr", s.difficulty->mySAveLoadMgr},
      {"SoundManager", s.sound},
      {"MusicManager", s.music},
  };
}

TEST_F(GameSceneFixture, TheSceneIsBuiltWithEveryReferenceWiredAndTheSceneDataApplied) {
  Open();
  // One build means that opening the scene did not build it twice; a second build would leave two
  // sets of components, with scene describing only the later one.
  ASSERT_EQ(builds, 1);
  const KestraboScene& s = scene;
  // The casts give the pointers one common type, which the braced list needs. ASSERT leaves the
  // test at the first null, and must do so before Wires dereferences these same components.
  for (const auto* p :
       {static_cast<const void*>(s.gameManager), static_cast<const void*>(s.levelManager),
        static_cast<const void*>(s.shooting), static_cast<const void*>(s.saveLoad), static_cast<const void*>(s.ui),
        static_cast<const void*>(s.destroyManager), static_cast<const void*>(s.aim),
        static_cast<const void*>(s.trajectory), static_cast<const void*>(s.constructor),
        static_cast<const void*>(s.swipe), static_cast<const void*>(s.sway), static_cast<const void*>(s.hitWall),
        static_cast<const void*>(s.difficulty)})
    ASSERT_NE(p, nullptr);
  // EXPECT carries on after a failure, so one run names all the references that are missing.
  for (const Wire& w : Wires(s)) EXPECT_NE(w.second, nullptr) << w.first << " is not wired";
  // The displays that follow the rules are connected to them.
  const SaveLoadManager& sl = *s.saveLoad;
  // connected() tells that something listens to an event, not who. ShowIdleMoneyPanel is a
  // callable rather than an event, so it is tested by its conversion to bool. The name travels
  // with the result because a bare false would not tell which entry failed.
  for (const auto& [name, connected] : std::vector<std::pair<const char*, bool>>{
           {"SaveLoadManager.onUpdateMoneyUI", sl.onUpdateMoneyUI.connected()},
           {"SaveLoadManager.onUpdatePowerUpUI", sl.onUpdatePowerUpUI.connected()},
           {"SaveLoadManager.onCanAffordAmmoUpdateButton", sl.onCanAffordAmmoUpdateButton.connected()},
           {"SaveLoadManager.onUpdateProjPowerUp", sl.onUpdateProjPowerUp.connected()},
           {"SaveLoadManager.onInitializeStars", sl.onInitializeStars.connected()},
           {"SaveLoadManager.onClearSettingsPlayerPreffs", sl.onClearSettingsPlayerPreffs.connected()},
           {"SaveLoadManager.onIdleMoneyPanelFinished", sl.onIdleMoneyPanelFinished.connected()},
           {"SaveLoadManager.ShowIdleMoneyPanel", static_cast<bool>(sl.ShowIdleMoneyPanel)},
           {"ShootingManager.onSelectCurrentProjectileAndDeselectOthers",
            s.shooting->onSelectCurrentProjectileAndDeselectOthers.connected()},
           {"ShootingManager.onHideBuyAmmoButton", s.shooting->onHideBuyAmmoButton.connected()},
           {"ShootingManager.onShowBuyAmmoButton", s.shooting->onShowBuyAmmoButton.connected()},
           {"ShootingManager.onPressBuyNewButton", s.shooting->onPressBuyNewButton.connected()},
           {"UIDrag.onHideAimPanel", s.aim->onHideAimPanel.connected()}})
    EXPECT_TRUE(connected) << name << " is not connected";
  // These three are held by value and have no pointer to test; an unset one is recognised by its
  // empty build member.
  EXPECT_FALSE(s.trajectory->Projectile.build == nullptr) << "BallTrajectory.Projectile";
  EXPECT_FALSE(s.constructor->BoxPrefab.build == nullptr) << "ObjectConstructor.BoxPrefab";
  EXPECT_FALSE(s.destroyManager->TextObject.build == nullptr) << "DestroyManager.TextObject";
  EXPECT_GE(s.trajectory->TrajectoryBallList.size(), 2u);
  EXPECT_EQ(s.constructor->MaterialVariationsList.size(), 3u);
  // Equal sizes would also hold with no displays at all, 0 against 0, so the next line rules out
  // the empty case.
  EXPECT_EQ(s.ui->AllMoneyDisplaysList.size(), s.moneyDisplays.size());
  EXPECT_FALSE(s.moneyDisplays.empty());

  // Every gun kind with a button has exactly one, sharing its weapon's
  // settings record and priced from the scene data.
  const GameConfig& cfg = *resources.config;
  const ShootingManager& sm = *s.shooting;
  // Thirteen kinds share five settings records: Normal has its own, and the other four weapons
  // appear three times, plain, TMP and Main. Explosive, ExplosiveTMP and ExplosiveMain, for
  // example, must all lead to ExploSet.
  const struct {
    ProjectileType kind;
    const ProjSets* settings;
  } guns[] = {{ProjectileType::Normal, sm.NormalSet.get()},       {ProjectileType::Explosive, sm.ExploSet.get()},
              {ProjectileType::ShotGun, sm.ShotGunSet.get()},     {ProjectileType::MachineGun, sm.MachGunSet.get()},
              {ProjectileType::Granade, sm.GranadeSet.get()},     {ProjectileType::ExplosiveTMP, sm.ExploSet.get()},
              {ProjectileType::ShotGunTMP, sm.ShotGunSet.get()},  {ProjectileType::MachineGunTMP, sm.MachGunSet.get()},
              {ProjectileType::GranadeTMP, sm.GranadeSet.get()},  {ProjectileType::ExplosiveMain, sm.ExploSet.get()},
              {ProjectileType::ShotGunMain, sm.ShotGunSet.get()}, {ProjectileType::MachineGunMain, sm.MachGunSet.get()},
              {ProjectileType::GranadeMain, sm.GranadeSet.get()}};
  // The count closes the gap the loop below leaves: the loop shows that a button is found for the
  // listed kinds, and this shows that there are no more than those thirteen. A new kind with a
  // button needs a row in the table.
  EXPECT_EQ(s.guns.size(), std::size(guns));
  // The scene's buttons are converted to Gun pointers because vectors of different element types
  // do not compare. The comparison covers order as well as content.
  EXPECT_EQ(s.saveLoad->AllGunsTypes, std::vector<Gun*>(s.guns.begin(), s.guns.end()));
  for (const auto& g : guns) {
    UIPowerUpShower* button = s.Gun(g.kind);
    // A null button has to end the test here, since the lines below dereference it.
    ASSERT_NE(button, nullptr) << ToString(g.kind);
    // Addresses are compared, not values: a button with its own copy of equal settings would fail,
    // because a later change to the weapon's record would not reach it.
    EXPECT_EQ(button->Settings.get(), g.settings) << ToString(g.kind);
    EXPECT_EQ(button->ActivationPrice, cfg.guns.PricesFor(g.kind).ActivationPrice) << ToString(g.kind);
    EXPECT_EQ(button->AmmoPrice, cfg.guns.PricesFor(g.kind).AmmoPrice) << ToString(g.kind);
    EXPECT_NE(button->GetComponent<engine::Button>(), nullptr) << ToString(g.kind);
  }
  // Guns feel different: each weapon has the scene data's own values.
  EXPECT_EQ(sm.ExploSet->radius, cfg.guns.ExploSet.radius);
  // One field stands for the whole record of a weapon here, so a field left out when settings are
  // applied can go unnoticed unless it is one of these.
  EXPECT_EQ(sm.MachGunSet->assignPSX, cfg.guns.MachGunSet.assignPSX);
  EXPECT_EQ(sm.GranadeSet->power, cfg.guns.GranadeSet.power);
  EXPECT_EQ(sm.MachGunSet->ProjType, ProjectileType::MachineGun);
  // Guards against the checks above passing on data in which the ball and the explosive are the
  // same.
  EXPECT_NE(sm.NormalSet->radius, sm.ExploSet->radius);

  // Camera, trajectory and aim from the scene data.
  EXPECT_EQ(s.camera->fieldOfView, cfg.camera.fieldOfView);
  // Exact equality is meant, for floating-point values too: the setting has to arrive unchanged,
  // not recomputed.
  EXPECT_EQ(s.trajectory->InTime, cfg.trajectory.InTime);
  EXPECT_EQ(s.aim->multiplyer, cfg.aim.multiplyer);
  EXPECT_EQ(s.destroyManager->SimalationSlowDown, cfg.destruction.SimalationSlowDown);
  EXPECT_EQ(s.swipe->RotateEvery, cfg.rotation.swipe.RotateEvery);
  EXPECT_EQ(s.constructor->voxelDatabase->VoxelGridSize, cfg.grid.VoxelGridSize);

  // The layers the game's code looks up by name, and who meets whom.
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(rt);
  // The pairs below use the indexes stored in GameLayers, so they would not notice a misspelt or
  // missing name. A negative index counts as not found.
  for (const char* name : {"Static", "FakeDynamic", "Dynamic", "Grounded", "Bonus", "Projectile", "Ground"})
    EXPECT_GE(world.NameToLayer(name), 0) << name;
  const GameLayers& l = s.layers;
  // True means that the two layers pass through each other, so EXPECT_FALSE marks a pair that does
  // collide. A projectile meets standing voxels and bonuses but not another projectile; a Dynamic
  // piece lands on Ground and Grounded but goes through Static and other Dynamic pieces.
  EXPECT_FALSE(world.GetIgnoreLayerCollision(l.Projectile, l.Static));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(l.Dynamic, l.Ground));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(l.Dynamic, l.Grounded));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(l.Dynamic, l.Dynamic));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(l.Dynamic, l.Static));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(l.Grounded, l.Static));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(l.Projectile, l.Bonus));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(l.Projectile, l.Projectile));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(l.FakeDynamic, l.Ground));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(l.Static, l.Static));
}

TEST_F(GameSceneFixture, TheLoadingSceneGoesOnToTheGameWhichBuildsTheFirstModelAndWaitsForAShot) {
  Open(false, kLoadingSceneName);
  // Nothing is built yet, so the build waited for next must come from the loading scene going on
  // by itself.
  EXPECT_EQ(builds, 0);
  ASSERT_TRUE(StepUntil([&] { return builds == 1; }, 600)) << "the loading scene never loaded the game";
  EXPECT_EQ(rt.sceneManager().activeSceneName(), kGameSceneName);
  // The first level: the smallest model stands and the slingshot is up.
  ASSERT_TRUE(StepUntil([&] { return scene.aimPanel->localScale().x > 0.999f; }, 900));
  const ObjectConstructor& oc = *scene.constructor;
  // AllVoxels spans the whole grid, one for each cell, while the model's count on the next line
  // covers only the cells that the first model fills.
  EXPECT_EQ(static_cast<int>(oc.AllVoxels.size()), oc.voxelDatabase->CellCount());
  EXPECT_EQ(oc.CurrentModelVoxelsCount, static_cast<int>(oc.voxelDatabase->AllModelsVoxels[0]->ModelVoxels.size()));
  EXPECT_EQ(scene.levelManager->ThisLevelSettings->levelType, LevelType::Normal);
  // Building the model must not by itself set voxels going; none may count as active before the
  // first shot.
  EXPECT_EQ(scene.destroyManager->ActiveVoxels, 0);
  EXPECT_EQ(rt.time().timeScale, 1.0f);
}

TEST_F(GameSceneFixture, TheCoinDisplayShowsTheSavedCoinsAndCountsToEveryChange) {
  Open(false, kGameSceneName);
  // The panel's scale nearing 1 is the sign that the level is ready. The limit of 0.999 avoids
  // waiting for an exact 1 from an animated value.
  ASSERT_TRUE(StepUntil([&] { return scene.aimPanel->localScale().x > 0.999f; }, 900));
  UIManager& ui = *scene.ui;
  ASSERT_FALSE(ui.AllMoneyDisplaysList.empty());
  // A reference, so the waiting below reads the text as it changes; the amount on the next line is
  // a copy, so it keeps the old value after the money goes up.
  const engine::Text& text = *ui.AllMoneyDisplaysList.front()->moneyText;
  const int before = scene.saveLoad->LastSavedData->Money;
  EXPECT_EQ(text.text, std::to_string(before)) << "restored at start";
  scene.saveLoad->IncreaseMoneyAndSave(40, false);
  // The number counts up over several frames, so it is polled instead of read once. Starting from
  // 100, the wait ends on the step that shows "140", and fails if that has not come within 120
  // steps.
  ASSERT_TRUE(StepUntil([&] { return text.text == std::to_string(before + 40); }, 120))
      << "the display never reached the new amount: " << text.text;
}

TEST_F(GameSceneFixture, AReloadBuildsTheSceneAgainAroundTheSurvivingSoundAndMusic) {
  Open();
  Step(5);
  // Kept before the reload because scene is filled anew by the second build; comparing scene with
  // itself afterwards would prove nothing.
  SoundManager* sound = scene.sound;
  MusicManager* music = scene.music;
  ASSERT_EQ(SoundManager::instance(rt).get(), sound);
  rt.sceneManager().LoadScene(kGameSceneName);  // as the interface's reset does
  Step(3);
  // Without a second build the comparisons below would hold trivially, as scene would still
  // describe the first one.
  ASSERT_EQ(builds, 2);
  EXPECT_EQ(scene.sound, sound) << "the new scene is wired to the surviving sound manager";
  EXPECT_EQ(scene.music, music);
  // The new scene must not put another sound manager in the place of the surviving one, or code
  // that asks for the instance would reach a different object from the wired one.
  EXPECT_EQ(SoundManager::instance(rt).get(), sound);
  // The list is made afresh from the new components; one made before the reload would hold the old
  // scene's pointers.
  for (const Wire& w : Wires(scene)) EXPECT_NE(w.second, nullptr) << w.first << " is not wired after the reload";
  ASSERT_TRUE(StepUntil([&] { return scene.aimPanel->localScale().x > 0.999f; }, 900)) << "the game goes on";
}

// A swipe that starts off the slingshot turns the view round the model in
// steps, and the aim base turns with it, so the slingshot still aims
// across the screen.
TEST_F(GameSceneFixture, ASwipeOffTheHandleTurnsTheViewAndTheAimBaseWithIt) {
  Open();
  ASSERT_TRUE(PassTutorial());
  ASSERT_TRUE(StepUntil([&] { return scene.aimPanel->localScale().x > 0.999f; }, 900));
  // Position and direction are copied before the touch, as the values to compare with after the
  // turn.
  const engine::Vector3 cameraBefore = scene.camera->transform().position();
  const engine::Vector3 baseBefore = scene.aim->ObjectExtendBounds->transform().Forward();
  engine::Vector2 finger(60.0f, 480.0f);  // left edge, mid height: the aim panel, not the handle
  // Down, move and up must carry the same pointer number, 3, to count as one finger. The step
  // after each event lets the game handle it before the next arrives.
  events->PointerDown(3, finger);
  Step(1);
  for (int i = 0; i < 5; ++i) {  // 50 pixels: about 50 degrees, snapped to the step
    finger.x += 10.0f;
    events->PointerMove(3, finger);
    Step(1);
  }
  Step(2);
  // Checked while the finger is still down, since a drag of the slingshot would be in progress
  // only then.
  EXPECT_FALSE(scene.aim->Dragging) << "the slingshot stays where it is";
  const float turned = engine::EulerFromQuaternion(scene.modelTurner->localRotation()).y;
  // The swipe may turn the view either way, so only the size of the angle counts.
  EXPECT_GT(std::abs(turned), 10.0f) << turned;
  // The remainder shows the snapping: with a step of 10, a turn of 50 leaves 0, while an unsnapped
  // 47 would leave 7.
  EXPECT_NEAR(std::fmod(turned, float(resources.config->rotation.swipe.RotateEvery)), 0.0f, 1e-3f) << turned;
  EXPECT_GT(glm::distance(scene.camera->transform().position(), cameraBefore), 0.5f) << "the camera went round";
  // The dot product of two unit directions is 1 when they agree and falls as they part; below
  // 0.999 means that the aim base has turned by more than about 2.6 degrees.
  EXPECT_LT(glm::dot(scene.aim->ObjectExtendBounds->transform().Forward(), baseBefore), 0.999f);
  // Lifting the finger ends the gesture, and the steps after it run the game through the release
  // as well.
  events->PointerUp(3, finger);
  Step(2);
}

}  // namespace
}  // namespace kestrabo::test
