/*
 * Plays sources in a headless runtime and checks their state against the voices a null backend
 * records. Play and Stop change the source at once, while the backend hears of it only when a
 * frame is stepped, so the tests step before they look at voices. Time moves in fixed frames,
 * which lets the tests count exactly when a clip ends. The last two tests run sources with no
 * audio system, or after it is gone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

using test::Tone;

// A headless runtime (1/60 s frames) with the null backend installed.
struct AudioWorld {
  Runtime runtime;
  // Not owned: it looks into the backend that the constructor hands over to the audio system.
  NullAudioBackend* null = nullptr;
  std::shared_ptr<AudioSystem> audio;

  AudioWorld() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move, since backend is empty afterwards.
    null = backend.get();
    audio = AudioSystem::Install(runtime, std::move(backend));
  }
  // Creates a new object with a source on it but does not start it. The scene owns the source, so
  // the reference ends when its object is destroyed.
  AudioSource& Source(std::shared_ptr<AudioClip> clip, const char* name = "player") {
    auto& source = runtime.scene().CreateObject(name).AddComponent<AudioSource>();
    source.clip = std::move(clip);
    return source;
  }
  // Gives null for no voice and also for several, so one check for null covers both. The pointer
  // leads into the backend's own list, so ask again after each step.
  const NullAudioBackend::Voice* OnlyVoice() const { return null->voices().size() == 1 ? &null->voices()[0] : nullptr; }
};

TEST(AudioSource, PlaysForTheClipLengthInRealTime) {
  // 0.5 s is exactly 30 frames of 1/60 s; the time scale must not matter.
  for (float timeScale : {1.0f, 0.0f, 3.0f}) {
    SCOPED_TRACE(timeScale);
    AudioWorld w;
    w.runtime.time().timeScale = timeScale;
    auto& source = w.Source(Tone(0.5));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // After 29 frames 0.483 s have passed, just short of the clip's half second. The next step
    // reaches 0.5 s, and the source, the voice and the tracking must all end in that same frame.
    w.runtime.Run(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0 / 60.0, 1e-9);
    ASSERT_NE(w.OnlyVoice(), nullptr);
    w.runtime.Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0);
    EXPECT_TRUE(w.null->voices().empty());
    EXPECT_EQ(w.audio->trackedSources(), 0);
  }
}

TEST(AudioSource, LoopRestartAndStop) {
  AudioWorld w;
  auto& source = w.Source(Tone(0.1));
  source.loop = true;
  source.Play();
  w.runtime.Run(45);
  EXPECT_TRUE(source.isPlaying());
  // 45 frames are 0.75 s. Taken modulo the 0.1 s clip, that leaves 0.05 s into the eighth pass.
  EXPECT_NEAR(source.time(), std::fmod(45.0 / 60.0, 0.1), 1e-6);
  ASSERT_NE(w.OnlyVoice(), nullptr);
  EXPECT_TRUE(w.OnlyVoice()->loop);
  // Changing the flag while playing applies at the next Play.
  source.loop = false;
  w.runtime.Run(10);
  EXPECT_TRUE(source.isPlaying());

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  w.runtime.Step();
  EXPECT_TRUE(w.null->voices().empty());

  // Play restarts from the beginning on a fresh voice; the old one is gone.
  source.clip = Tone(1.0);
  source.Play();
  w.runtime.Run(30);
  source.Play();
  w.runtime.Step();
  ASSERT_NE(w.OnlyVoice(), nullptr);
  // Counted from the second Play, so one frame and not 31.
  EXPECT_NEAR(source.time(), 1.0 / 60.0, 1e-9);
  // One voice for the looping clip and one for each of the two Plays of the long clip. Clearing
  // the loop flag started none.
  EXPECT_EQ(w.null->started(), 3);
}

TEST(AudioSource, PlayAndStopInOneFrameMakeNoSound) {
  AudioWorld w;
  auto& source = w.Source(Tone(1.0));
  source.Play();
  source.Stop();
  w.runtime.Step();
  EXPECT_EQ(w.null->started(), 0);
  EXPECT_EQ(w.audio->trackedSources(), 0);
}

TEST(AudioSource, NothingToPlay) {
  AudioWorld w;
  auto& noClip = w.Source(nullptr);
  noClip.Play();
  auto& empty = w.Source(Tone(0.0));
  // Looping must not keep a clip without samples alive, as it has no end to reach.
  empty.loop = true;
  empty.Play();
  auto& disabled = w.Source(Tone(1.0));
  disabled.SetEnabled(false);
  disabled.Play();
  w.runtime.Step();
  for (auto* s : {&noClip, &empty, &disabled}) EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(w.null->started(), 0);
}

TEST(AudioSource, VolumeMuteAndMasterReachTheVoice) {
  AudioWorld w;
  auto& source = w.Source(Tone(2.0));
  source.volume = 0.2f;
  source.Play();
  w.runtime.Step();
  ASSERT_NE(w.OnlyVoice(), nullptr);
  EXPECT_FLOAT_EQ(w.OnlyVoice()->volume, 0.2f);

  // The voice gets the source volume times the master, limited to 0 to 1, or 0 when either mute is
  // on. So 0.8 * 0.5 gives 0.4, 1.7 is cut to 1 and -1 is raised to 0.
  struct Step {
    float volume;
    bool sourceMute, globalMute;
    float master, expected;
  } const steps[] = {
      {0.1f, false, false, 1.0f, 0.1f}, {0.1f, true, false, 1.0f, 0.0f},  {0.1f, false, true, 1.0f, 0.0f},
      {0.8f, false, false, 0.5f, 0.4f}, {1.7f, false, false, 1.0f, 1.0f}, {-1.0f, false, false, 1.0f, 0.0f},
  };
  for (const auto& s : steps) {
    source.volume = s.volume;
    source.mute = s.sourceMute;
    w.audio->SetMuted(s.globalMute);
    w.audio->SetMasterVolume(s.master);
    w.runtime.Step();
    ASSERT_NE(w.OnlyVoice(), nullptr);
    EXPECT_FLOAT_EQ(w.OnlyVoice()->volume, s.expected) << s.volume << " " << s.master;
  }
  // A source started while everything is muted still plays, silently.
  w.audio->SetMuted(true);
  source.Play();
  w.runtime.Step();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(w.OnlyVoice()->volume, 0.0f);
}

TEST(AudioSource, DestroyedOrDeactivatedObjectsStopTheirSound) {
  AudioWorld w;
  auto& destroyed = w.Source(Tone(5.0), "destroyed");
  auto& deactivated = w.Source(Tone(5.0), "deactivated");
  auto& kept = w.Source(Tone(5.0), "kept");
  for (auto* s : {&destroyed, &deactivated, &kept}) s->Play();
  w.runtime.Step();
  EXPECT_EQ(w.null->voices().size(), 3u);

  // Each Tone call makes a separate clip, so the clip's address tells which of the three voices is
  // left.
  const AudioClip* keptClip = kept.clip.get();
  w.runtime.scene().Destroy(destroyed.gameObject());
  deactivated.gameObject().SetActive(false);
  w.runtime.Step();
  ASSERT_NE(w.OnlyVoice(), nullptr);
  EXPECT_EQ(w.OnlyVoice()->clip.get(), keptClip);
  EXPECT_FALSE(deactivated.isPlaying());
  EXPECT_EQ(w.audio->trackedSources(), 1);
}

TEST(AudioSource, PlayOnAwakePlaysWheneverEnabled) {
  AudioWorld w;
  auto& object = w.runtime.scene().CreateObject("music");
  // Inactive while it is being set up, so that the source is first enabled with its clip and
  // playOnAwake already in place.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.clip = Tone(1.0);
  source.playOnAwake = true;
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST(AudioSource, ManySourcesAtOnceEachHaveAVoice) {
  AudioWorld w;
  auto clip = Tone(0.25);
  for (int i = 0; i < 100; ++i) w.Source(clip).Play();
  w.runtime.Step();
  EXPECT_EQ(w.null->voices().size(), 100u);
  // A quarter of a second is 15 frames. Together with the step above, 16 have run, so all the
  // voices have ended.
  w.runtime.Run(15);
  EXPECT_TRUE(w.null->voices().empty());
  EXPECT_EQ(w.audio->trackedSources(), 0);
}

TEST(AudioSource, WorksWithoutAnAudioSystem) {
  Runtime runtime;
  auto& source = runtime.scene().CreateObject("player").AddComponent<AudioSource>();
  source.clip = Tone(0.5);
  source.Play();
  // The source keeps its own clock, so it ends on the 30th frame even with nobody to play the
  // sound.
  runtime.Run(29);
  EXPECT_TRUE(source.isPlaying());
  runtime.Step();
  EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, SystemGoneBeforeItsSources) {
  Runtime runtime;
  auto audio = std::make_shared<AudioSystem>();
  runtime.SetAudio(audio);
  auto& source = runtime.scene().CreateObject("player").AddComponent<AudioSource>();
  source.clip = Tone(1.0);
  source.Play();
  // Called by hand in place of a full frame; this is what starts the voice for the pending Play.
  audio->EndFrame(runtime);
  EXPECT_EQ(audio->backend().playingVoices(), 1);
  // The runtime's reference goes first and the test's own next, which destroys the system while
  // the source is still playing.
  runtime.SetAudio(nullptr);
  audio.reset();
  // The source still keeps its own state, and destroying it is safe.
  EXPECT_TRUE(source.isPlaying());
  runtime.scene().Destroy(source.gameObject());
  runtime.Step();
}

}  // namespace
}  // namespace engine
