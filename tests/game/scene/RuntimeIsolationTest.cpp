#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/hud/UIManager.h"
#include "game/shooting/BallTrajectory.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

using test::GameSceneHarness;

// What a seeded game came to: enough to tell two runs apart.
struct Outcome {
  std::vector<int> levels;  // the saved level number of each closed level
  std::map<ProjectileType, int> shots;
  int64_t knocked = 0;
  int money = 0;
  std::vector<int> standing;  // cell ids of the voxels still standing
  std::string track;          // the music playing

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome OutcomeOf(const GameSceneHarness& g) {
  Outcome o;
  for (const RunStats::Level& l : g.resources.stats->levels) o.levels.push_back(l.GameLevel);
  o.shots = g.resources.stats->shots;
  o.knocked = g.resources.stats->TotalKnocked();
  o.money = g.scene.saveLoad->LastSavedData->Money;
  const std::vector<VoxelCube*>& voxels = g.scene.constructor->AllVoxels;
  for (size_t i = 0; i < voxels.size(); ++i)
    if (voxels[i]->isModel && voxels[i]->isStatic) o.standing.push_back(static_cast<int>(i));
  for (const engine::AudioSource* source : {g.scene.music->MusicSourceA, g.scene.music->MusicSourceB})
    if (source->isPlaying() && source->playingClip()) o.track += source->playingClip()->name;
  return o;
}

std::unique_ptr<GameSceneHarness> StartGame(uint32_t seed) {
  auto g = std::make_unique<GameSceneHarness>(seed);
  std::string why;
  EXPECT_TRUE(g->Init(why)) << why;
  g->resources.seed = seed;  // the bot's choices too
  g->Open(true);
  return g;
}

constexpr int kFrames = 60 * 50;  // a few levels of the bot's play, birds passing in front included

// Everything a game keeps beyond its objects (the part search's lists, the
// live sound and music managers, the trajectory) belongs to its runtime or
// its scene, so two games in one process, stepped in turn, play exactly as
// each does alone.
TEST(TwoRuntimes, PlaySideBySideAsEachAlone) {
  std::vector<Outcome> alone;
  for (uint32_t seed : {7u, 8u}) {
    auto g = StartGame(seed);
    g->Step(kFrames);
    alone.push_back(OutcomeOf(*g));
  }
  ASSERT_GE(alone[0].levels.size(), 2u) << "the bot closes levels";
  ASSERT_NE(alone[0], alone[1]) << "the two seeds play differently";

  auto a = StartGame(7);
  auto b = StartGame(8);
  EXPECT_NE(SoundManager::instance(a->rt).get(), SoundManager::instance(b->rt).get());
  EXPECT_NE(MusicManager::instance(a->rt).get(), MusicManager::instance(b->rt).get());
  EXPECT_EQ(BallTrajectory::Instance(a->rt.scene()).get(), a->scene.trajectory);
  EXPECT_EQ(BallTrajectory::Instance(b->rt.scene()).get(), b->scene.trajectory);
  for (int i = 0; i < kFrames; ++i) {
    a->rt.Step();
    b->rt.Step();
  }
  EXPECT_EQ(OutcomeOf(*a), alone[0]);
  EXPECT_EQ(OutcomeOf(*b), alone[1]);
}

// The interface's level reset reloads the whole scene "Kestrabo"; the music
// manager is the runtime's and plays on through it: the same players keep
// their track until the new level's loader starts the next one, picked by
// the manager's own generator where it left off.
TEST(LevelReset, TheMusicPlaysOnThroughTheReload) {
  auto g = StartGame(7);
  MusicManager* music = g->scene.music;
  ASSERT_TRUE(
      g->StepUntil([&] { return music->MusicSourceA->isPlaying() && music->MusicSourceA->volume > 0.09f; }, 60 * 10))
      << "the first level's music";
  const auto track = music->MusicSourceA->playingClip();
  const int buildsBefore = g->builds;
  engine::Random picks = music->rng;  // the generator as the reset finds it

  g->scene.ui->Resetlevel();
  ASSERT_TRUE(g->StepUntil([&] { return g->builds > buildsBefore; }, 120)) << "the scene is built again";
  EXPECT_EQ(g->scene.music, music) << "the same manager";
  EXPECT_EQ(MusicManager::instance(g->rt).get(), music);
  EXPECT_TRUE(music->MusicSourceA->isPlaying()) << "not stopped by the reload";
  EXPECT_EQ(music->MusicSourceA->playingClip(), track);
  EXPECT_GT(music->MusicSourceA->volume, 0.09f);

  // The new level's fresh start picks its track with the survivor's generator.
  const auto& list = music->LevelMusic;
  ASSERT_FALSE(list.empty());
  const auto next = list[static_cast<size_t>(picks.Range(0, static_cast<int>(list.size())))];
  ASSERT_TRUE(g->StepUntil(
      [&] {
        for (const engine::AudioSource* s : {music->MusicSourceA, music->MusicSourceB})
          if (s->isPlaying() && s->volume > 0.09f && s->clip == next) return true;
        return false;
      },
      60 * 10))
      << "the next track, from where the generator left off";
}

}  // namespace
}  // namespace kestrabo
