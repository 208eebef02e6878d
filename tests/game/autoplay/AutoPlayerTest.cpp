#include "game/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/destruction/DestroyManager.h"
#include "game/flow/GameManager.h"
#include "game/scene/RunStats.h"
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
      {{-0.01f, 0.0f, 0.0f}, {0.0f, 0.01f, 0.0f}, {0.4f, 1.3f, 0.0f}},       // pulling left aims right
      {{0.008f, 0.0f, 0.006f}, {0.0f, -0.01f, 0.0f}, {-0.2f, 2.0f, -0.15f}},  // a turned view
      {{0.01f, 0.002f, 0.0f}, {0.003f, 0.01f, 0.0f}, {1.0f, 0.5f, 0.0f}},    // skewed axes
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
// handful of shots of the normal ball.
TEST_F(GameSceneFixture, TheBotClearsTheFirstLevelThroughThePointerEventsInAHandfulOfShots) {
  Open(/*autoplay=*/true);
  ASSERT_NE(scene.autoPlayer, nullptr);
  const AutoPlayer& bot = *scene.autoPlayer;
  const RunStats& stats = *resources.stats;
  ASSERT_TRUE(StepUntil([&] { return !stats.levels.empty(); }, 60 * 60)) << "the first level is not over in a minute";
  EXPECT_EQ(stats.levels[0].levelType, LevelType::Normal);
  EXPECT_TRUE(stats.levels[0].finished);
  const int shots = stats.shots.count(ProjectileType::Normal) ? stats.shots.at(ProjectileType::Normal) : 0;
  EXPECT_EQ(shots, bot.shotsAimed) << "each released drag is one shot of the gun in hand";
  EXPECT_GE(shots, 6);
  EXPECT_LE(shots, 16);
  EXPECT_GE(bot.shotsOnTarget * 10, bot.shotsAimed * 8) << "the drags put the aim on the chosen voxel";
  EXPECT_EQ(stats.TotalKnocked(), scene.constructor->voxelDatabase->AllModelsVoxels[0]->ModelVoxels.size());
}

// The same seed plays the same game.
TEST_F(GameSceneFixture, TheSameSeedGivesTheSameShots) {
  std::vector<int64_t> knocked;
  Open(/*autoplay=*/true);
  for (int i = 0; i < 3; ++i) {
    Step(200);
    knocked.push_back(resources.stats->TotalKnocked() * 1000 + scene.autoPlayer->shotsAimed);
  }
  // A second runtime, the same seed.
  GameSceneHarness again;
  std::string why;
  ASSERT_TRUE(again.Init(why)) << why;
  again.Open(true);
  for (int i = 0; i < 3; ++i) {
    again.Step(200);
    EXPECT_EQ(again.resources.stats->TotalKnocked() * 1000 + again.scene.autoPlayer->shotsAimed, knocked[size_t(i)])
        << "after " << (i + 1) * 200 << " frames";
  }
}

}  // namespace
}  // namespace kestrabo::test
