#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/PersonHabits.h"
#include "game/autoplay/RunStats.h"
#include "game/economy/DataToSave.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

using engine::Vector2;

// A pull misses the point it wants by at most a few pixels, more on a long
// pull, in every direction; the pauses between shots last 0.3 to 1 s.
TEST(PersonHabits, APullMissesByAFewPixelsMoreOnLongPullsAndThePausesLastASecondAtMost) {
  const PersonHabits habits;
  struct Case {
    float pulled;
    float reach;  // the most it may miss by
  };
  for (const Case c : {Case{0.0f, 3.0f}, Case{100.0f, 6.0f}, Case{400.0f, 15.0f}}) {
    engine::Random random(11);
    const Vector2 anchor(270.0f, 100.0f), wanted = anchor + Vector2(0.0f, c.pulled);
    float most = 0.0f, left = 0.0f, right = 0.0f;
    for (int i = 0; i < 2000; ++i) {
      const Vector2 miss = habits.Miss(random, anchor, wanted) - wanted;
      most = std::max(most, glm::length(miss));
      (miss.x < 0.0f ? left : right) += 1.0f;
    }
    EXPECT_LE(most, c.reach + 1e-3f) << "pulled " << c.pulled;
    EXPECT_GT(most, 0.8f * c.reach) << "pulled " << c.pulled << ": misses fill the reach";
    EXPECT_GT(left, 800.0f);
    EXPECT_GT(right, 800.0f);
  }
  engine::Random random(5);
  for (int i = 0; i < 500; ++i) {
    const int frames = habits.PauseFrames(random);
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 60);
  }
}

struct PersonBotFixture : GameSceneFixture {
  void OpenAsPerson(uint32_t seed) {
    resources.seed = seed;
    resources.bot = BotStyle::Person;
    Open(/*autoplay=*/true);
  }
};

// The person bot finishes the first level through the pointer events, with
// its misses, pauses and swipes: more shots than the sure-handed bot needs,
// but the level goes down.
TEST_F(PersonBotFixture, ThePersonBotClearsTheFirstLevelMissingNowAndThenAndTurningTheAnimal) {
  OpenAsPerson(3);
  const AutoPlayer& bot = *scene.autoPlayer;
  const RunStats& stats = *resources.stats;
  ASSERT_TRUE(StepUntil([&] { return !stats.levels.empty(); }, 60 * 240)) << "the first level is not over in 4 minutes";
  EXPECT_TRUE(stats.levels[0].finished);
  EXPECT_TRUE(stats.findings.stuckLevels.empty());
  EXPECT_GE(bot.swipes, 1) << "the animal was never turned";
  EXPECT_GE(bot.shotsAimed, 6);
  EXPECT_LT(bot.shotsOnTarget, bot.shotsAimed) << "a person misses now and then";
}

// The same seed plays the same person; another plays another.
TEST(PersonBotRuns, TheSameSeedGivesTheSamePerson) {
  auto run = [](uint32_t seed) {
    GameSceneHarness h;
    std::string why;
    EXPECT_TRUE(h.Init(why)) << why;
    h.resources.seed = seed;
    h.resources.bot = BotStyle::Person;
    h.Open(/*autoplay=*/true);
    std::vector<int64_t> trace;
    for (int i = 0; i < 4; ++i) {
      h.Step(240);
      trace.push_back(h.resources.stats->TotalKnocked() * 1000 + h.scene.autoPlayer->shotsAimed * 10 +
                      h.scene.autoPlayer->swipes);
    }
    return trace;
  };
  const std::vector<int64_t> first = run(3);
  EXPECT_GT(first.back(), 1000) << "voxels were knocked off";
  EXPECT_EQ(run(3), first);
  EXPECT_NE(run(4), first);
}

// Now and then a person takes a gun whose counter is empty, and pulls it:
// nothing is fired, nothing is charged, and the next pull is made with a
// gun that has shots.
TEST_F(PersonBotFixture, ThePersonBotNowAndThenTakesAnEmptyGunAndGoesOnWithAnother) {
  DataToSave record = DataToSave::SceneDefault();
  record.ExploGun->Activated = true;
  record.ExploGun->Count = 0;
  ASSERT_TRUE(rt.prefs().SetString("SaveableData", SaveLoadManager::SaveToStringBinary(record)).ok);
  OpenAsPerson(8);
  scene.autoPlayer->habits.emptyGunChance = 1.0f;
  const RunStats& stats = *resources.stats;
  ASSERT_TRUE(
      StepUntil([&] { return scene.autoPlayer->emptyGunPicks >= 1 && scene.autoPlayer->shotsAimed >= 4; }, 60 * 120));
  EXPECT_FALSE(stats.shots.count(ProjectileType::Explosive)) << "an empty gun fired";
  EXPECT_EQ(scene.saveLoad->LastSavedData->ExploGun->Count, 0);
  EXPECT_GT(stats.TotalKnocked(), 0) << "the pulls after the empty gun knocked voxels off";
}

}  // namespace
}  // namespace kestrabo::test
