/*
 * Checks that the builders turn a sound bank into working sound and music managers, and that both
 * live through a reload of the game scene. The first tests build from a full bank and from an
 * empty one, and count the effect players that come alive. The reload tests register a scene whose
 * load function calls both builders, so a reload runs them again while managers are already live.
 * The wired pointers hold what the builders returned on the latest load, and the tests compare
 * them with the managers of the first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioSceneBuilder.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "tests/game/audio/TestBank.h"

namespace kestrabo {
namespace {

// Counts effect players that are here to stay. Objects marked for destruction can still be in the
// scene's list, so they are left out; each object adds 0 or 1.
int LivePlayers(engine::Scene& scene) {
  int n = 0;
  for (auto& o : scene.objects()) n += o->GetComponent<AudioSourceController>() && !o->destroyPending();
  return n;
}

TEST(AudioSceneBuilder, GeneratedBankFillsEveryPoolAndBothTrackLists) {
  engine::Runtime rt;
  auto audio = engine::AudioSystem::Install(rt);
  audio->SetSoundFolder(KESTRABO_SOUND_DIR);
  ASSERT_TRUE(audio->LoadBank()) << KESTRABO_SOUND_DIR;

  SoundManager& sound = BuildSoundManager(rt.scene(), *audio);
  MusicManager& music = BuildMusicManager(rt.scene(), *audio);
  // The types are walked by number: 0 to 15 must each have a filled pool, while 16 is past the end
  // and has an empty group name.
  for (int v = 0; v < 16; ++v) {
    const auto type = static_cast<SoundFXTypes>(v);
    SCOPED_TRACE(SoundFXGroup(type));
    ASSERT_NE(sound.PoolFor(type), nullptr);
    EXPECT_FALSE(sound.PoolFor(type)->myAudios.empty());
    EXPECT_EQ(sound.PoolFor(type)->myAudios, audio->bank().Clips(SoundFXGroup(type)));
    sound.PlayAudio(type);
  }
  EXPECT_EQ(LivePlayers(rt.scene()), 16) << "every effect sounds on its own player";
  EXPECT_EQ(SoundFXGroup(SoundFXTypes::BuyIngAmmo), "fx.BuyIngAmmo");
  EXPECT_EQ(SoundFXGroup(static_cast<SoundFXTypes>(16)), "");

  EXPECT_FALSE(music.LevelMusic.empty());
  EXPECT_FALSE(music.BonusLevelMusic.empty());
  EXPECT_EQ(music.LevelMusic, audio->bank().Clips("music.LevelMusic"));
  EXPECT_EQ(music.BonusLevelMusic, audio->bank().Clips("music.BonusLevelMusic"));
  // Asserted, because the lines below follow these pointers.
  ASSERT_TRUE(music.MusicSourceA && music.MusicSourceB && sound.MusicSource);
  EXPECT_NE(music.MusicSourceA, music.MusicSourceB);
  EXPECT_TRUE(music.MusicSourceA->loop && music.MusicSourceB->loop);
  EXPECT_FLOAT_EQ(sound.MusicSource->volume, 0.0f);
}

TEST(AudioSceneBuilder, EmptyBankBuildsSilentManagers) {
  engine::Runtime rt;
  const engine::SoundBank bank;
  SoundManager& sound = BuildSoundManager(rt.scene(), bank);
  MusicManager& music = BuildMusicManager(rt.scene(), bank);
  // With nothing in the pools and track lists, these calls must return quietly without picking a
  // clip.
  for (int v = 0; v < 16; ++v) sound.PlayAudio(static_cast<SoundFXTypes>(v));
  music.PlayRandomLevelMusic(true);
  music.PlayRandomBonusMusic(true);
  // About two seconds, longer than the one-second delay before a level track, so a late start
  // would show.
  rt.Run(120);
  EXPECT_EQ(LivePlayers(rt.scene()), 0);
  EXPECT_FALSE(music.MusicSourceA->isPlaying());
  EXPECT_FALSE(music.MusicSourceB->isPlaying());
}

// Has no behaviour of its own. Tests start routines on it, so that those routines belong to an
// object which a reload replaces.
struct Host : engine::Component {};

// The game scene is reloaded by name; both managers carry on from the
// first load, and what the reloaded scene wires to is the survivor.
struct ReloadFixture : ::testing::Test {
  engine::Runtime rt;
  engine::SoundBank bank = test::Bank(std::string(test::kMusicManifest) +
                                      "[fx]\nRumblingSound = [\"fx/rumble.wav\"]\nIconClicking = [\"fx/click.wav\"]\n");
  SoundManager* wiredSound = nullptr;
  MusicManager* wiredMusic = nullptr;
  Host* destroyManager = nullptr;

  ReloadFixture() {
    // Runs on the first load and on each reload, and overwrites the three pointers. A test that
    // needs the manager from before a reload must keep its own pointer.
    rt.sceneManager().Register("Kestrabo", [this](engine::Scene& scene) {
      wiredSound = &BuildSoundManager(scene, bank);
      wiredMusic = &BuildMusicManager(scene, bank);
      destroyManager = &scene.CreateObject("DestroyManager").AddComponent<Host>();
    });
    rt.sceneManager().LoadNow("Kestrabo");
    rt.Step();
  }
  int Count(const char* name) {
    int n = 0;
    for (auto& o : rt.scene().objects()) n += o->name == name && !o->destroyPending();
    return n;
  }
  void Reload() {
    rt.sceneManager().LoadScene("Kestrabo");
    rt.Step();  // loads at the end of this frame
    rt.Step();  // the duplicates go at the end of this one
  }
};

TEST_F(ReloadFixture, ManagersSurviveAndTheMusicPlaysOn) {
  SoundManager* sound = SoundManager::instance(rt).get();
  MusicManager* music = MusicManager::instance(rt).get();
  ASSERT_TRUE(sound && music);
  EXPECT_EQ(wiredSound, sound);
  EXPECT_EQ(wiredMusic, music);
  sound->EnableSound = false;  // as the settings left it
  music->PlayRandomBonusMusic(true);
  // Long enough for the one-second fade-in to finish, so the volume is at its top of 0.1 before
  // the reload.
  rt.Run(90);
  const auto track = music->MusicSourceA->playingClip();
  const double into = music->MusicSourceA->time();

  Reload();
  EXPECT_EQ(SoundManager::instance(rt).get(), sound);
  EXPECT_EQ(MusicManager::instance(rt).get(), music);
  EXPECT_EQ(wiredSound, sound) << "the reloaded scene wires to the survivor";
  EXPECT_EQ(wiredMusic, music);
  EXPECT_EQ(Count("SoundManager"), 1);
  EXPECT_EQ(Count("MusicManager"), 1);
  EXPECT_EQ(Count("DestroyManager"), 1);
  EXPECT_FALSE(sound->EnableSound);
  EXPECT_EQ(music->MusicSourceA->playingClip(), track);
  EXPECT_GT(music->MusicSourceA->time(), into) << "not restarted";
  EXPECT_FLOAT_EQ(music->MusicSourceA->volume, 0.1f);

  // The next level's track still cross-fades on the survivor's players.
  music->FadeOutAllMusic();
  music->PlayRandomLevelMusic(true);
  // Covers the one-second wait and the one-second fade, with 30 frames to spare.
  rt.Run(150);
  EXPECT_FLOAT_EQ(music->MusicSourceA->volume, 0.1f);
}

TEST_F(ReloadFixture, ReloadMidRumbleStopsTheRumble) {
  SoundManager& sound = *SoundManager::instance(rt);
  // The rumble runs on the scene's host, not on the sound manager. The reload destroys the host,
  // and the surviving manager must then see its rumble as no longer running.
  destroyManager->StartRoutine(sound.StartRumbling(2.0f));
  rt.Run(30);
  ASSERT_TRUE(sound.IsRoutineRunning(sound.rumbling));
  Reload();
  // 30 frames, two for the reload and 20 more make 52, well short of the 120 that a two-second
  // rumble lasts, so it can only have ended through the reload.
  rt.Run(20);
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));

  // destroyManager now points to the reloaded scene's host. A new rumble must start there, and its
  // half second ends well within 60 frames.
  destroyManager->StartRoutine(SoundManager::instance(rt)->StartRumbling(0.5f));
  EXPECT_TRUE(sound.IsRoutineRunning(sound.rumbling));
  rt.Run(60);
  EXPECT_FALSE(sound.IsRoutineRunning(sound.rumbling));
}

}  // namespace
}  // namespace kestrabo
