#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioSourceController.h"

namespace kestrabo {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, double seconds) {
  return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<int16_t>(size_t(seconds * 1000), 0));
}

struct SoundFixture : ::testing::Test {
  engine::Runtime rt;
  SoundManager& sound = rt.scene().CreateObject("sound manager").AddComponent<SoundManager>();

  SoundFixture() {
    sound.AudioSourcePrefab = {"player", [](engine::SceneObject& o) {
                                 o.AddComponent<engine::AudioSource>();
                                 o.AddComponent<AudioSourceController>();
                               }};
    sound.RumblingSound.myAudios = {Clip("rumble", 0.05)};
    sound.ItemBuying.myAudios = {Clip("coin a", 0.5), Clip("coin b", 0.5)};
  }
  std::vector<engine::AudioSource*> Players() {
    std::vector<engine::AudioSource*> out;
    for (auto& o : rt.scene().objects())
      if (o->GetComponent<AudioSourceController>() && !o->destroyPending()) out.push_back(o->GetComponent<engine::AudioSource>());
    return out;
  }
};

TEST_F(SoundFixture, DefaultVolumeArgumentPlaysAtTheDefaultLevel) {
  const float cases[][2] = {{1.0f, 0.2f}, {0.2f, 0.2f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
  for (auto [argument, played] : cases) {
    sound.PlayRandomSoundFX(sound.ItemBuying, argument);
    auto players = Players();
    ASSERT_FALSE(players.empty());
    EXPECT_FLOAT_EQ(players.back()->volume, played) << "argument " << argument;
    EXPECT_TRUE(players.back()->isPlaying());
  }
}

TEST_F(SoundFixture, SwitchedOffSoundMakesNoPlayerAndDrawsNothing) {
  sound.EnableSound = false;
  engine::Random before = rt.random();
  sound.PlayAudio(SoundFXTypes::ItemBuying);
  sound.PlayRandomSoundFX(sound.ItemBuying, 1.0f);
  EXPECT_TRUE(Players().empty());
  EXPECT_EQ(rt.random().NextUInt(), before.NextUInt());
}

TEST_F(SoundFixture, EmptyPoolPlaysNothing) {
  sound.PlayAudio(SoundFXTypes::NoAmmo);
  EXPECT_TRUE(Players().empty());
}

TEST_F(SoundFixture, PlayerIsGoneOneClipLengthLaterInRealTimeEvenWhilePaused) {
  rt.time().timeScale = 0.0f;
  sound.PlayAudio(SoundFXTypes::ItemBuying);  // 0.5 s clips: 30 frames
  ASSERT_EQ(Players().size(), 1u);
  rt.Run(29);
  EXPECT_EQ(Players().size(), 1u);
  rt.Step();
  EXPECT_TRUE(Players().empty());
  EXPECT_EQ(rt.scene().objectCount(), 1);
}

TEST_F(SoundFixture, EveryEffectPlaysItsOwnPool) {
  struct Case {
    SoundFXTypes type;
    const SoundFX* pool;
  };
  const Case cases[] = {
      {SoundFXTypes::TapToAim, &sound.TapToAim},
      {SoundFXTypes::TapToAimMissed, &sound.TapToAimMissed},
      {SoundFXTypes::BallFalling, &sound.BallFalling},
      {SoundFXTypes::BallHittingWall, &sound.BallHittingWall},
      {SoundFXTypes::BreakingSound, &sound.BreakingSound},
      {SoundFXTypes::ItemBuying, &sound.ItemBuying},
      {SoundFXTypes::Fireworks, &sound.Fireworks},
      {SoundFXTypes::IconClicking, &sound.IconClicking},
      {SoundFXTypes::MovingPanelSOund, &sound.MovingPanelSOund},
      {SoundFXTypes::WinningSound, &sound.WinningSound},
      {SoundFXTypes::LoosingSound, &sound.LoosingSound},
      {SoundFXTypes::RumblingSound, &sound.RumblingSound},
      {SoundFXTypes::BuyIngAmmo, &sound.BuyingAmmo},
      {SoundFXTypes::NoAmmo, &sound.NoAmmo},
      {SoundFXTypes::GetMoney, &sound.GetMoney},
      {SoundFXTypes::GetStar, &sound.GetStar},
  };
  for (const Case& c : cases) EXPECT_EQ(sound.PoolFor(c.type), c.pool) << int(c.type);
  EXPECT_EQ(sound.PoolFor(static_cast<SoundFXTypes>(16)), nullptr);
  sound.PlayAudio(static_cast<SoundFXTypes>(-1));
  EXPECT_TRUE(Players().empty());
}

struct Host : engine::Component {};

TEST_F(SoundFixture, OverlappingRumblesShareOneLoopAndALaterOneStartsAgain) {
  Host& host = rt.scene().CreateObject("destroy manager").AddComponent<Host>();
  rt.Step();
  host.StartRoutine(sound.StartRumbling(2.0f));
  const engine::RoutineHandle first = sound.rumbling;
  EXPECT_TRUE(sound.IsRoutineRunning(first));
  rt.Run(60);
  host.StartRoutine(sound.StartRumbling(2.0f));
  EXPECT_EQ(sound.rumbling, first) << "no second loop while one runs";

  int sounds = 0;
  for (int frame = 0; frame < 240; ++frame) {
    size_t before = Players().size();
    rt.Step();
    if (Players().size() > before) ++sounds;
    if (!sound.IsRoutineRunning(sound.rumbling)) break;
  }
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));
  // One rumble about every 0.1 s plus a frame while the longer request lasts.
  EXPECT_GT(sounds, 10);

  host.StartRoutine(sound.StartRumbling(0.5f));
  EXPECT_TRUE(sound.IsRoutineRunning(sound.rumbling));
  EXPECT_NE(sound.rumbling, first);
  rt.Run(60);
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));
}

TEST_F(SoundFixture, RumblingStandsStillAtTimeScaleZero) {
  Host& host = rt.scene().CreateObject("destroy manager").AddComponent<Host>();
  rt.Step();
  rt.time().timeScale = 0.0f;
  host.StartRoutine(sound.StartRumbling(0.5f));
  rt.Run(120);
  EXPECT_TRUE(Players().empty());
  EXPECT_TRUE(sound.IsRoutineRunning(sound.rumbling));
  EXPECT_TRUE(sound.RumbleBool);
  rt.time().timeScale = 1.0f;
  rt.Run(60);
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));
}

TEST(SoundManagerInstance, OneLiveManagerThatSurvivesSceneLoads) {
  engine::Runtime rt;
  engine::SceneObject& first = rt.scene().CreateObject("sound");
  SoundManager& a = first.AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance.get(), &a);
  EXPECT_TRUE(first.surviveSceneLoad);
  engine::SceneObject& second = rt.scene().CreateObject("sound again");
  second.AddComponent<SoundManager>();
  rt.Step();
  EXPECT_EQ(SoundManager::instance.get(), &a);
  EXPECT_EQ(rt.scene().Find("sound again"), nullptr);
  rt.scene().DestroyImmediate(first);
  EXPECT_FALSE(SoundManager::instance);
}

}  // namespace
}  // namespace kestrabo
