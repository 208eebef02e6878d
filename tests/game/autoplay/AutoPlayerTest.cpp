#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RunStats.h"
#include "game/birds/BonusManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/DataToSave.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UiBuild.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

using engine::Vector2;
using engine::Vector3;

// The aim follows the finger through an affine map; one solve lands on the
// target whenever it lies in the aim's plane, and on its nearest point there
// when it does not.
TEST(AutoPlayerSolve, OneSolveOfTheAffineAimMapLandsOnTheTarget) {
  struct Case {
    Vector3 perX, perY, target;
  } cases[] = {
      {{-0.01f, 0.0f, 0.0f}, {0.0f, 0.01f, 0.0f}, {0.4f, 1.3f, 0.0f}},         // pulling left aims right
      {{0.008f, 0.0f, 0.006f}, {0.0f, -0.01f, 0.0f}, {-0.14f, 2.0f, -0.18f}},  // a turned view
      {{0.01f, 0.002f, 0.0f}, {0.003f, 0.01f, 0.0f}, {1.0f, 0.5f, 0.0f}},      // skewed axes
  };
  const Vector2 finger(270.0f, 700.0f);
  const Vector3 aimNow(0.1f, 1.0f, 0.0f);
  for (const Case& c : cases) {
    const Vector2 f = AutoPlayer::Solve(finger, aimNow, c.perX, c.perY, c.target);
    const Vector2 d = f - finger;
    const Vector3 reached = aimNow + c.perX * d.x + c.perY * d.y;
    EXPECT_NEAR(glm::distance(reached, c.target), 0.0f, 1e-4f) << c.target.x << "," << c.target.y;
  }
  // Off the plane: the part along its normal cannot be reached, the rest is.
  const Vector2 f = AutoPlayer::Solve(finger, aimNow, {0.01f, 0, 0}, {0, 0.01f, 0}, {0.5f, 1.5f, 3.0f});
  const Vector3 reached = aimNow + Vector3(0.01f, 0, 0) * (f - finger).x + Vector3(0, 0.01f, 0) * (f - finger).y;
  EXPECT_NEAR(glm::distance(reached, Vector3(0.5f, 1.5f, 0.0f)), 0.0f, 1e-4f);
  // Axes that do not span a plane leave the finger where it is.
  EXPECT_EQ(AutoPlayer::Solve(finger, aimNow, {0.01f, 0, 0}, {0.02f, 0, 0}, {1, 1, 1}), finger);
}

// The bot clears the first level through the pointer events alone: its
// drags land on the voxels it picks, and the smallest animal goes down in a
// handful of shots.
TEST_F(GameSceneFixture, TheBotClearsTheFirstLevelThroughThePointerEventsInAHandfulOfShots) {
  Open(/*autoplay=*/true);
  ASSERT_NE(scene.autoPlayer, nullptr);
  const AutoPlayer& bot = *scene.autoPlayer;
  const RunStats& stats = *resources.stats;
  ASSERT_TRUE(StepUntil([&] { return !stats.levels.empty(); }, 60 * 60)) << "the first level is not over in a minute";
  EXPECT_EQ(stats.levels[0].levelType, LevelType::Normal);
  EXPECT_TRUE(stats.levels[0].finished);
  // A bird hit on the way may hand over a temporary gun: every gun's shots count.
  int shots = 0;
  for (const auto& [gun, count] : stats.shots) shots += count;
  EXPECT_EQ(shots, bot.shotsAimed) << "each released drag is one shot of the gun in hand";
  EXPECT_GE(shots, 6);
  EXPECT_LE(shots, 16);
  EXPECT_GE(bot.shotsOnTarget * 10, bot.shotsAimed * 8) << "the drags put the aim on the chosen voxel";
  EXPECT_EQ(stats.TotalKnocked(), scene.constructor->voxelDatabase->AllModelsVoxels[0]->ModelVoxels.size());
}

// The same seed plays the same game. (The game's single instances are
// class-level, so the two runs take turns rather than share the process.)
TEST(AutoPlayerRuns, TheSameSeedGivesTheSameShots) {
  auto run = [](uint32_t seed) {
    GameSceneHarness h;
    std::string why;
    EXPECT_TRUE(h.Init(why)) << why;
    h.resources.seed = seed;
    h.Open(/*autoplay=*/true);
    std::vector<int64_t> trace;
    for (int i = 0; i < 4; ++i) {
      h.Step(150);
      trace.push_back(h.resources.stats->TotalKnocked() * 1000 + h.scene.autoPlayer->shotsAimed);
    }
    return trace;
  };
  const std::vector<int64_t> first = run(3);
  EXPECT_GT(first.back(), 1000) << "voxels were knocked off";
  EXPECT_EQ(run(3), first);
  EXPECT_NE(run(4), first) << "another seed picks other voxels";
}

}  // namespace
}  // namespace kestrabo::test

namespace kestrabo::test {
namespace {

// While a panel holds the game (time stands still), the bot taps the
// button that takes the reward and leaves every other button alone.
TEST_F(GameSceneFixture, APanelThatWaitsForAChoiceGetsTheTapThatKeepsTheGameGoing) {
  Open(/*autoplay=*/true);
  ASSERT_TRUE(StepUntil([&] { return scene.aimPanel->localScale().x > 0.999f; }, 900));
  engine::Scene& s = rt.scene();
  engine::RectTransform& panel =
      detail::UiRect(s, "RewardPanel", &scene.canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  detail::UiImage(panel, engine::Color{0, 0, 0, 0.5f}, 0.0f, {}, true);
  int claims = 0, others = 0;
  auto button = [&](const char* name, engine::Vector2 at, int& clicks) {
    engine::RectTransform& r =
        detail::UiRect(s, name, &panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {300, 120});
    detail::UiImage(r, engine::Color::White(), 0.0f, {}, true);
    r.gameObject().AddComponent<engine::Button>().AddListener([&clicks] { ++clicks; });
  };
  button("NormalLooking", {0, 300}, others);
  button("ClaimButton", {0, -300}, claims);
  button("Shop", {0, 0}, others);
  rt.time().timeScale = 0.0f;  // as a panel holds the game
  Step(95);
  EXPECT_GE(claims, 1);
  EXPECT_EQ(others, 0);
  EXPECT_GE(scene.autoPlayer->panelTaps, 1);
}

}  // namespace
}  // namespace kestrabo::test

namespace kestrabo::test {
namespace {

// A player who owns a gun: now and then the bot taps its button before a
// shot, and the shots of that gun are charged to it.
TEST_F(GameSceneFixture, TheBotTakesAnOwnedGunNowAndThenByTappingItsButton) {
  DataToSave record = DataToSave::SceneDefault();
  record.ExploGun->Activated = true;
  record.ExploGun->Count = 4;
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
  Open(/*autoplay=*/true);
  // Birds that pay in shots would muddle the count.
  BonusManager::instance(rt)->NormalLevelBonusTypes = {BonusType::Money};
  const RunStats& stats = *resources.stats;
  ASSERT_TRUE(StepUntil([&] { return !stats.levels.empty(); }, 60 * 60));
  EXPECT_GE(scene.autoPlayer->gunTaps, 1);
  ASSERT_TRUE(stats.shots.count(ProjectileType::Explosive)) << "no explosive was fired";
  const int explosives = stats.shots.at(ProjectileType::Explosive);
  EXPECT_GE(explosives, 1);
  EXPECT_LE(explosives, 4) << "never more than the gun's shots";
  EXPECT_EQ(scene.saveLoad->LastSavedData->ExploGun->Count, 4 - explosives);
}

}  // namespace
}  // namespace kestrabo::test
