#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/DudShots.h"
#include "game/autoplay/RunStats.h"
#include "game/autoplay/StuckWatch.h"
#include "game/destruction/DestroyManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

// Shots as a sequence of letters: d a dud (met the model, knocked nothing),
// k one that knocked something, m a miss (met nothing).
int DudsAfter(const std::string& shots) {
  DudShots duds;
  duds.settleSeconds = 1.0f;
  double t = 0.0;
  for (char c : shots) {
    duds.Released(t);
    if (c != 'm') duds.Blast(true, c == 'k');
    t += 2.0;
    duds.Settle(t);
  }
  return duds.inARow();
}

TEST(DudShots, OnlyShotsThatMetTheModelAndKnockedNothingCountAndAKnockStartsAfresh) {
  struct Case {
    const char* shots;
    int inARow;
  };
  for (const Case c : {Case{"ddd", 3}, Case{"ddkdd", 2}, Case{"dmdmd", 3}, Case{"dddk", 0}, Case{"mmm", 0}}) {
    EXPECT_EQ(DudsAfter(c.shots), c.inARow) << c.shots;
  }
  // A shot is judged only once its projectiles can burst no more: a blast
  // that comes late still counts for it.
  DudShots duds;
  duds.settleSeconds = 4.0f;
  duds.Released(0.0);
  duds.Blast(true, false);
  EXPECT_EQ(duds.Settle(3.0), 0);
  duds.Blast(true, true);  // a grenade's second blast
  EXPECT_EQ(duds.Settle(4.0), 0);
  duds.Released(5.0);
  duds.Blast(true, false);
  EXPECT_EQ(duds.Settle(9.5), 1);
}

struct StuckFixture : GameSceneFixture {
  bool OpenWatched(bool givesUp) {
    resources.givesUpStuckLevels = givesUp;
    resources.startLevel = 1;  // past the first level's demonstration
    return OpenWithTheViewStill() && scene.stuckWatch != nullptr;
  }
};

// A level with voxels standing and none knocked for the quiet time is
// stuck: it is listed once, with what is left, and a bot's run gives it up
// so that it ends.
TEST_F(StuckFixture, ALevelWhereNothingIsKnockedForLongIsListedOnceAndGivenUp) {
  ASSERT_TRUE(OpenWatched(/*givesUp=*/true));
  scene.stuckWatch->quietSeconds = 3.0f;
  const int count = scene.constructor->CurrentModelVoxelsCount;
  ASSERT_GT(count, 0);
  Step(60 * 4);
  const auto& stuck = resources.stats->findings.stuckLevels;
  ASSERT_EQ(stuck.size(), 1u);
  EXPECT_EQ(stuck[0].level, 0);
  EXPECT_EQ(stuck[0].reason, "time");
  EXPECT_EQ(stuck[0].voxelsLeft, count);
  EXPECT_FALSE(stuck[0].model.empty());
  EXPECT_TRUE(StepUntil([&] { return scene.destroyManager->ActiveVoxels == count; }, 60 * 5))
      << "the given-up level's voxels did not all fall";
  Step(60 * 4);
  EXPECT_EQ(stuck.size(), 1u) << "listed once";
}

// A checked run that is no bot's (a player's replay) only lists the level;
// its voxels stay.
TEST_F(StuckFixture, ARunThatDoesNotGiveUpOnlyListsTheStuckLevel) {
  resources.checkInvariants = true;
  ASSERT_TRUE(OpenWatched(/*givesUp=*/false));
  scene.stuckWatch->quietSeconds = 2.0f;
  Step(60 * 3);
  ASSERT_EQ(resources.stats->findings.stuckLevels.size(), 1u);
  EXPECT_EQ(scene.destroyManager->ActiveVoxels, 0);
  EXPECT_EQ(scene.stuckWatch->giveUps(), 0);
}

}  // namespace
}  // namespace kestrabo::test
