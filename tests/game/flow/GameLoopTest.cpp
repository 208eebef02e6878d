/*
 * Plays the real game loop through LoopFixture, with a bot whose aim each test can set by level
 * kind, and checks the history that GameManager keeps in PlayedLevels. Frames are stepped until a
 * condition holds or a frame limit is reached, so a loop that gets stuck ends as a failure. A
 * cycle has five numbers, the last of them a special level, and startLevel picks where in it a
 * test begins. The last test is about saving and checks the time written into the stored record.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/flow/LoopFixture.h"

namespace kestrabo {
namespace {

using LT = LevelType;
using Aim = test::LoopBot::Aim;
using Played = GameManager::PlayedLevel;

// These are the kinds drawn for the last level of a cycle. A bird season is the reward for winning
// one and does not count as special here.
bool IsSpecial(LT kind) {
  return kind == LT::TimeTrial || kind == LT::LimitedShots;
}

// Gives failure messages one bracket per level, with its number, its kind as a plain integer and
// how it ended.
std::string Describe(const std::vector<Played>& levels) {
  std::string out;
  for (const Played& p : levels)
    out += fmt::format("[{} kind {}{}{}] ", p.GameLevel, int(p.levelType), p.finished ? " won" : "",
                       p.failed ? " lost" : "");
  return out;
}

// Collects the flow's log lines while it lives.
struct LogLines {
  // The sink keeps this object's address, so the object must stay where it was built. The
  // destructor restores the old sink before the lines are destroyed.
  LogLines() {
    previous = engine::Log::SetSink([this](std::string_view subsystem, std::string_view line) {
      if (subsystem == "flow") lines.emplace_back(line);
    });
  }
  ~LogLines() { engine::Log::SetSink(previous); }
  engine::Log::Sink previous;
  std::vector<std::string> lines;
};

TEST(GameLoop, TwelveLevelsFollowTheLevelCycle) {
  test::LoopFixture f;
  int overCounted = 0;  // frames on which more voxels fell than the model has
  ASSERT_TRUE(f.StepUntil(
      [&] {
        // The condition runs after every frame, which makes it the place to watch the count as
        // well. While no model is loaded its size is 0 and there is nothing to compare.
        if (f.models->CurrentModelVoxelsCount > 0 && f.destroy->ActiveVoxels > f.models->CurrentModelVoxelsCount)
          ++overCounted;
        return f.record().GameLevel >= 12;
      },
      60 * 60 * 20))
      << Describe(f.game->PlayedLevels);
  const std::vector<Played>& played = f.game->PlayedLevels;
  SCOPED_TRACE(Describe(played));
  EXPECT_EQ(overCounted, 0) << "what falls after a level's end is not counted in the next one";

  // The number the next level outside a bird season must have. Bird seasons skip the increment, so
  // twelve numbers can take more than twelve entries.
  int numbered = 0;
  for (size_t i = 0; i < played.size(); ++i) {
    const Played& p = played[i];
    // Exactly one of the two flags may be set; both or neither would make them equal.
    EXPECT_NE(p.finished, p.failed) << "every level ends one way, level " << i;
    if (p.levelType == LT::BirdSeason) {
      ASSERT_GT(i, 0u);
      EXPECT_TRUE(IsSpecial(played[i - 1].levelType) && played[i - 1].finished)
          << "a bird season follows only a won special level";
      ASSERT_LT(i + 1, played.size());
      EXPECT_EQ(played[i + 1].GameLevel, p.GameLevel) << "a bird season uses up no level number";
      continue;
    }
    EXPECT_EQ(p.GameLevel, numbered++) << "numbered levels come one after the other, failed or not";
    // Numbers start at 0, so 4 and 9 are the special levels among these twelve.
    if (p.GameLevel % 5 == 4) {
      EXPECT_TRUE(IsSpecial(p.levelType)) << "level " << p.GameLevel;
      const bool birdsNext = i + 1 < played.size() && played[i + 1].levelType == LT::BirdSeason;
      // Works both ways: a won special level must be followed by a bird season, and a lost one
      // must not be.
      EXPECT_EQ(birdsNext, p.finished) << "level " << p.GameLevel;
    } else {
      EXPECT_EQ(p.levelType, LT::Normal) << "level " << p.GameLevel;
      EXPECT_TRUE(p.finished) << "a normal level cannot be lost";
    }
  }
  EXPECT_EQ(numbered, 12);
}

TEST(GameLoop, AWonSpecialLevelIsFollowedByABirdSeasonThatKeepsTheLevelNumber) {
  test::LoopFixture f({.startLevel = 4});
  ASSERT_TRUE(f.PlayLevels(3)) << Describe(f.game->PlayedLevels);
  const std::vector<Played>& played = f.game->PlayedLevels;
  SCOPED_TRACE(Describe(played));
  EXPECT_TRUE(IsSpecial(played[0].levelType));
  EXPECT_EQ(played[0].GameLevel, 4);
  EXPECT_TRUE(played[0].finished);
  EXPECT_EQ(played[1].levelType, LT::BirdSeason);
  // The number has already moved from 4 to 5 when the bird season is played, and it stays at 5 for
  // the normal level after it.
  EXPECT_EQ(played[1].GameLevel, 5);
  EXPECT_TRUE(played[1].finished);
  EXPECT_EQ(played[2].levelType, LT::Normal);
  EXPECT_EQ(played[2].GameLevel, 5) << "the level after the bird season has the same number";
  EXPECT_FALSE(f.record().BonusFinished);
  // The bird season's shotgun was emptied: that is how it ended.
  EXPECT_EQ(f.hud.Gun(ProjectileType::ShotGunMain)->projCounter->Count, 0);
}

TEST(GameLoop, ALostSpecialLevelIsNotFollowedByABirdSeason) {
  test::LoopFixture f({.startLevel = 4});
  // Only special levels are missed on purpose. Normal ones are still shot at, so the loop can go
  // on after the loss.
  f.bot->policy = [](LT kind) { return IsSpecial(kind) ? Aim::BesideIt : Aim::AtTheModel; };
  ASSERT_TRUE(f.PlayLevels(1)) << Describe(f.game->PlayedLevels);
  EXPECT_TRUE(IsSpecial(f.game->PlayedLevels[0].levelType));
  EXPECT_TRUE(f.game->PlayedLevels[0].failed);
  EXPECT_FALSE(f.game->PlayedLevels[0].finished);
  EXPECT_EQ(f.record().GameLevel, 5) << "a lost level is not played again";
  EXPECT_FALSE(f.record().BonusFinished);

  // The rest of the model is swept away before the next level is loaded.
  ASSERT_TRUE(f.StepUntil([&] { return f.level->ThisLevelSettings->levelType == LT::Normal; }, 60 * 30));
  EXPECT_FALSE(f.destroy->FallDownAllStaticVoxels);
  EXPECT_EQ(f.runtime.time().timeScale, 1.0f) << "the offer's pause is over";

  ASSERT_TRUE(f.PlayLevels(2)) << Describe(f.game->PlayedLevels);
  EXPECT_EQ(f.game->PlayedLevels[1].levelType, LT::Normal);
  EXPECT_EQ(f.game->PlayedLevels[1].GameLevel, 5);
}

TEST(GameLoop, StartUpUncoversTheGameAndTheFirstLevelIsANewNormalRun) {
  // Built before the fixture, so that lines logged during start-up are caught too.
  LogLines log;
  // Level 2 is the third normal level of its cycle, yet the first one after
  // a start greets the player like any new run of normal levels.
  test::LoopFixture f({.startLevel = 2});
  // With nothing shot at the model, the progress text still reads zero when it is checked.
  f.bot->policy = [](LT) { return Aim::Nowhere; };
  UIPowerUpShower& normal = *f.hud.Gun(ProjectileType::Normal);
  ASSERT_TRUE(f.StepUntil([&] { return f.hud.aimPanel->localScale().x >= 1.0f; }, 60 * 10));
  EXPECT_FALSE(f.hud.fade->gameObject().activeSelf()) << "the fade image is gone once the game shows";
  EXPECT_EQ(f.shooting->CurProjectileType, &normal);
  EXPECT_EQ(normal.transform().localScale().x, 1.0f);
  EXPECT_EQ(f.hud.Gun(ProjectileType::Explosive)->transform().localScale().x, 0.0f) << "not owned: not shown";
  EXPECT_EQ(f.hud.progressText->text, "0/" + std::to_string(f.models->CurrentModelVoxelsCount));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.front(), "New Normal LEvel");

  f.bot->policy = [](LT) { return Aim::AtTheModel; };
  ASSERT_TRUE(f.PlayLevels(1));
  // The second line comes with the level after the win, which continues the run of normal levels
  // and is greeted differently.
  ASSERT_TRUE(f.StepUntil([&] { return log.lines.size() >= 2; }, 60 * 10));
  EXPECT_EQ(log.lines[1], "Next in Row Normal LEvel");
}

TEST(GameLoop, PausingAndQuittingSaveTheTimeOfLeaving) {
  test::LoopFixture f;
  f.runtime.Step();
  const auto away = std::chrono::sys_days{std::chrono::year{2031} / 3 / 14} + std::chrono::hours{9};
  for (bool quit : {false, true}) {
    // Quitting happens five minutes after pausing, so a stamp left over from the pause cannot pass
    // for the one saved on quitting.
    const auto now =
        std::chrono::time_point_cast<engine::Clock::TimePoint::duration>(away) + std::chrono::minutes{quit ? 5 : 0};
    f.runtime.clock().SetUtcNow(now);
    if (quit)
      f.runtime.SendApplicationQuit();
    else
      f.runtime.SendApplicationPause(true);
    // Reads the stored text back and not the record in memory, since only what reached the
    // preferences outlives the game.
    auto stored = SaveLoadManager::LoadBinaryFromString(f.runtime.prefs().GetString(f.save->SaveableDataKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->LastTimestamp, SaveLoadManager::ToTicks(now));
  }
}

}  // namespace
}  // namespace kestrabo
