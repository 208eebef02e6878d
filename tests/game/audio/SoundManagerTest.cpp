/*
 * Drives a SoundManager inside a bare engine runtime, stepping frames by hand at 60 to the second.
 * Played effects are not heard but seen: each one adds a scene object carrying an audio source and
 * a controller, and the tests count those objects before and after stepping. Routines returned by
 * the manager are started on a separate host component, while the rumble loop itself runs on the
 * manager and is followed through its stored handle. Setting the time scale to zero tells waits in
 * game time, which freeze, from waits in real time, which go on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {
namespace {

// The rate is 1000 samples a second, so 0.5 s becomes 500 zero samples and 0.05 s becomes 50.
std::shared_ptr<engine::AudioClip> Clip(const char* name, double seconds) {
  return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<int16_t>(size_t(seconds * 1000), 0));
}

struct SoundFixture : ::testing::Test {
  engine::Runtime rt;
  // The runtime has to be declared above this member: members are initialised in declaration
  // order, and this initialiser already uses it.
  SoundManager& sound = rt.scene().CreateObject("sound manager").AddComponent<SoundManager>();

  SoundFixture() {
    // Both components are needed, since Players() recognises a player by its controller and hands
    // out its source.
    sound.AudioSourcePrefab = {"player", [](engine::SceneObject& o) {
                                 o.AddComponent<engine::AudioSource>();
                                 o.AddComponent<AudioSourceController>();
                               }};
    // At 0.05 s, about 3 frames, a rumble's player is gone before the next rumble starts, so each
    // new one shows as a rise in the player count. Pools not filled here stay empty.
    sound.RumblingSound.myAudios = {Clip("rumble", 0.05)};
    sound.ItemBuying.myAudios = {Clip("coin a", 0.5), Clip("coin b", 0.5)};
  }
  std::vector<engine::AudioSource*> Players() {
    std::vector<engine::AudioSource*> out;
    // Objects marked for destruction can still be in the scene's list, so they are skipped and do
    // not count as playing.
    for (auto& o : rt.scene().objects())
      if (o->GetComponent<AudioSourceController>() && !o->destroyPending())
        out.push_back(o->GetComponent<engine::AudioSource>());
    return out;
  }
};

TEST_F(SoundFixture, DefaultVolumeArgumentPlaysAtTheDefaultLevel) {
  // Of these arguments only 1.0 is replaced, by 0.2. The others pass through unchanged, and 0.0
  // still starts a player, just a silent one.
  const float cases[][2] = {{1.0f, 0.2f}, {0.2f, 0.2f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
  for (auto [argument, played] : cases) {
    sound.PlayRandomSoundFX(sound.ItemBuying, argument);
    auto players = Players();
    ASSERT_FALSE(players.empty());
    // No frame is stepped between the cases, so earlier players are still there and the newest is
    // taken from the back.
    EXPECT_FLOAT_EQ(players.back()->volume, played) << "argument " << argument;
    EXPECT_TRUE(players.back()->isPlaying());
  }
}

TEST_F(SoundFixture, SwitchedOffSoundMakesNoPlayerAndDrawsNothing) {
  sound.EnableSound = false;
  // A copy of the generator's state: if the calls below drew even one number, the next values of
  // the two would differ.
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
  // 0.5 s at 60 frames a second is 30 frames, so the player must outlive the 29th and go on the
  // 30th, although game time is frozen.
  rt.Run(29);
  EXPECT_EQ(Players().size(), 1u);
  rt.Step();
  EXPECT_TRUE(Players().empty());
  // Only the manager's object is left: the player was really removed, not just marked.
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
  // Pools are compared by address, because most of them are empty here and could not be told apart
  // by content.
  for (const Case& c : cases) EXPECT_EQ(sound.PoolFor(c.type), c.pool) << int(c.type);
  // A value outside the enum gives a null pool, and PlayAudio must then do nothing.
  EXPECT_EQ(sound.PoolFor(static_cast<SoundFXTypes>(16)), nullptr);
  sound.PlayAudio(static_cast<SoundFXTypes>(-1));
  EXPECT_TRUE(Players().empty());
}

// Stands in for whatever object asks for a sound, so the request's routine has an owner other than
// the manager.
struct Host : engine::Component {};

TEST_F(SoundFixture, OverlappingRumblesShareOneLoopAndALaterOneStartsAgain) {
  Host& host = rt.scene().CreateObject("destroy manager").AddComponent<Host>();
  rt.Step();
  host.StartRoutine(sound.StartRumbling(2.0f));
  // The handle is already set here because StartRoutine runs the request up to its first wait at
  // once.
  const engine::RoutineHandle first = sound.rumbling;
  EXPECT_TRUE(sound.IsRoutineRunning(first));
  rt.Run(60);
  // Asked for one second into the first request, this one ends about 120 frames from now and so
  // keeps the shared loop going past the first one's end.
  host.StartRoutine(sound.StartRumbling(2.0f));
  EXPECT_EQ(sound.rumbling, first) << "no second loop while one runs";

  int sounds = 0;
  // The limit of 240 frames is twice the time needed, so a loop that never stops fails the test
  // instead of hanging it.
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
  // Even the first rumble waits in game time before it sounds.
  EXPECT_TRUE(Players().empty());
  EXPECT_TRUE(sound.IsRoutineRunning(sound.rumbling));
  EXPECT_TRUE(sound.RumbleBool);
  rt.time().timeScale = 1.0f;
  rt.Run(60);
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));
}

TEST_F(SoundFixture, DelayedEffectWaitsGameTime) {
  Host& host = rt.scene().CreateObject("panel").AddComponent<Host>();
  rt.Step();
  rt.time().timeScale = 0.0f;
  const engine::RoutineHandle h = host.StartRoutine(sound.PlayRandomSoundFXDelayed(SoundFXTypes::ItemBuying, 0.5f));
  rt.Run(60);
  EXPECT_TRUE(Players().empty()) << "game time stands still";
  rt.time().timeScale = 1.0f;
  int frames = 0;
  // The frame limit ends the search if the effect never plays. The expected 0.5 s is 30 frames.
  while (Players().empty() && frames < 120) {
    rt.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(Players().size(), 1u);
  EXPECT_TRUE(host.IsRoutineRunning(h)) << "ends one frame after playing";
  rt.Step();
  EXPECT_FALSE(host.IsRoutineRunning(h));
}

TEST_F(SoundFixture, SecondaryMusicFadeFollowsGameTime) {
  engine::AudioSource& music = rt.scene().CreateObject("music").AddComponent<engine::AudioSource>();
  sound.MusicSource = &music;
  Host& host = rt.scene().CreateObject("ui").AddComponent<Host>();
  rt.Step();
  // The order matters: fading in leaves the volume at 0.4, which is where fading out starts, so
  // both pass 0.2 half way.
  for (bool fadeIn : {true, false}) {
    SCOPED_TRACE(fadeIn ? "in" : "out");
    const engine::RoutineHandle h = host.StartRoutine(sound.fadeInMusic(fadeIn, 0.5f, 0.4f));
    rt.Run(14);  // 15 frame steps including the first: half way
    EXPECT_NEAR(music.volume, 0.2f, 0.02f);
    rt.time().timeScale = 0.0f;
    const float held = music.volume;
    rt.Run(30);
    EXPECT_FLOAT_EQ(music.volume, held) << "stands still with game time";
    rt.time().timeScale = 1.0f;
    rt.Run(20);
    EXPECT_FALSE(host.IsRoutineRunning(h));
    EXPECT_FLOAT_EQ(music.volume, fadeIn ? 0.4f : 0.0f);
  }
}

TEST_F(SoundFixture, RumbleEndsWhenItsRequesterIsGone) {
  // The scene holding the requester is reloaded mid-rumble: the request
  // never finishes, yet the surviving manager must not rumble on forever.
  engine::SceneObject& requester = rt.scene().CreateObject("destroy manager");
  Host& host = requester.AddComponent<Host>();
  rt.Step();
  host.StartRoutine(sound.StartRumbling(2.0f));
  rt.Run(30);
  rt.scene().Destroy(requester);
  rt.Run(20);
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));
  const size_t left = Players().size();
  rt.Run(60);
  // Fewer is fine, as players left over from before may still run out.
  EXPECT_LE(Players().size(), left) << "no new rumbles";

  Host& next = rt.scene().CreateObject("destroy manager").AddComponent<Host>();
  rt.Step();
  next.StartRoutine(sound.StartRumbling(0.5f));
  EXPECT_TRUE(sound.IsRoutineRunning(sound.rumbling));
  bool heard = false;
  for (int frame = 0; frame < 12 && !heard; ++frame) {
    rt.Step();
    heard = !Players().empty();
  }
  EXPECT_TRUE(heard) << "a later request rumbles again";
}

// Uses its own runtime, because the fixture would already have created a manager.
TEST(SoundManagerInstance, OneLiveManagerThatSurvivesSceneLoads) {
  engine::Runtime rt;
  engine::SceneObject& first = rt.scene().CreateObject("sound");
  SoundManager& a = first.AddComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance(rt).get(), &a);
  EXPECT_TRUE(first.surviveSceneLoad);
  // A duplicate still silences its own secondary source and arms its rumble
  // flag before it goes.
  rt.scene().BeginConstruction();
  engine::SceneObject& second = rt.scene().CreateObject("sound again");
  SoundManager& b = second.AddComponent<SoundManager>();
  b.MusicSource = &second.AddComponent<engine::AudioSource>();
  // A volume above zero, so that the silence checked below can only come from the manager waking
  // up when construction ends.
  b.MusicSource->volume = 0.7f;
  rt.scene().EndConstruction();
  EXPECT_FLOAT_EQ(b.MusicSource->volume, 0.0f);
  EXPECT_TRUE(b.RumbleBool);
  EXPECT_TRUE(second.destroyPending());
  rt.Step();
  EXPECT_EQ(SoundManager::instance(rt).get(), &a);
  // Destruction is deferred: the duplicate was only pending until the step above.
  EXPECT_EQ(rt.scene().Find("sound again"), nullptr);
  rt.scene().DestroyImmediate(first);
  EXPECT_FALSE(SoundManager::instance(rt));
}

}  // namespace
}  // namespace kestrabo
