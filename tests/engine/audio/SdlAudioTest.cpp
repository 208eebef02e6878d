/*
 * Checks how the SDL audio backend opens and hands out voices, choosing the driver through SDL's
 * environment variable so that no sound hardware is needed. Two tests end up with the silent
 * backend, one through an unknown driver and one through the mute option, and the log tells them
 * apart: the first writes one line, the second none. The last test takes one backend on the dummy
 * driver through its channel budget: filling it, overflowing it, reusing a stopped voice's channel
 * and letting a short clip run out.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The pointer from getenv may become invalid once setenv runs, so the old value is copied into
    // a string first.
    if (const char* old = ::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      ::unsetenv(name_);
    else
      ::setenv(name_, old_.c_str(), 1);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::string old_;
};

TEST(SdlAudio, MissingDeviceFallsBackToSilence) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  test::AudioLogCapture log;
  auto backend = SdlAudio::OpenBackend();
  ASSERT_NE(backend, nullptr);
  EXPECT_STREQ(backend->name(), "null");
  EXPECT_FALSE(backend->audible());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("silently"), std::string::npos) << log.lines[0];

  // The game goes on: players keep their state as if heard.
  Runtime runtime;
  AudioSystem::Install(runtime, std::move(backend));
  auto& source = runtime.scene().CreateObject("player").AddComponent<AudioSource>();
  source.clip = test::Tone(0.5);
  source.Play();
  runtime.Run(10);
  // Ten frames are about 0.17 s at 60 frames a second, well inside the 0.5 s tone.
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(runtime.audio().backend().playingVoices(), 1);
}

TEST(SdlAudio, MuteOpensNoDevice) {
  test::AudioLogCapture log;
  SdlAudio::Options options;
  options.mute = true;
  auto backend = SdlAudio::OpenBackend(options);
  EXPECT_STREQ(backend->name(), "null");
  EXPECT_TRUE(log.lines.empty());
}

TEST(SdlAudio, MixerChannelsFollowTheVoices) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio::Options options;
  options.initialChannels = 2;
  options.maxChannels = 6;
  test::AudioLogCapture log;
  auto backend = SdlAudio::OpenBackend(options);
  if (!backend->audible()) GTEST_SKIP() << "no dummy audio driver in this SDL build";

  std::shared_ptr<const AudioClip> longClip = test::Tone(10.0, 22050);
  std::vector<AudioBackend::VoiceId> voices;
  // Six voices on two initial channels force the backend to grow to its maximum.
  for (int i = 0; i < 6; ++i) voices.push_back(backend->Play(longClip, false, 0.5f));
  for (auto v : voices) EXPECT_NE(v, 0u);
  EXPECT_EQ(backend->playingVoices(), 6);
  // Beyond the budget a sound is dropped and reported once.
  EXPECT_EQ(backend->Play(longClip, false, 1.0f), 0u);
  EXPECT_EQ(backend->Play(longClip, false, 1.0f), 0u);
  EXPECT_EQ(log.lines.size(), 1u);

  backend->SetVolume(voices[0], 0.1f);
  backend->Stop(voices[0]);
  EXPECT_FALSE(backend->IsPlaying(voices[0]));
  EXPECT_EQ(backend->playingVoices(), 5);
  // The freed channel is reused; the stopped voice stays stopped.
  auto reused = backend->Play(longClip, true, 1.0f);
  EXPECT_NE(reused, 0u);
  EXPECT_FALSE(backend->IsPlaying(voices[0]));
  // Stopping an old id again must not reach the voice that now holds its channel.
  backend->Stop(voices[0]);
  EXPECT_TRUE(backend->IsPlaying(reused));

  // A short clip ends by itself on the device's clock.
  backend->StopAll();
  auto shortVoice = backend->Play(test::Tone(0.05, 22050), false, 1.0f);
  EXPECT_NE(shortVoice, 0u);
  // Playback follows real time here, so the test polls, and the deadline keeps a stuck voice from
  // hanging it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (backend->IsPlaying(shortVoice) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(backend->IsPlaying(shortVoice));
}

}  // namespace
}  // namespace engine
