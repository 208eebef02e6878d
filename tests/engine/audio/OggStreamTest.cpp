// The music's path: clips written as Ogg Vorbis, streamed back a piece at a
// time, looping without a seam, and streamed by the mixer when it sounds.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/OggStream.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

class OggFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kestrabo-ogg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A tone written as Ogg Vorbis, and what reading the file back gives.
  std::shared_ptr<AudioClip> Write(const std::string& name, double seconds, int frequency = 44100) {
    auto tone = test::Tone(seconds, frequency);
    std::string error;
    EXPECT_TRUE(AudioFile::SaveOgg(*tone, dir_ / name, 0.3f, &error)) << error;
    auto read = AudioFile::Load(dir_ / name, name);
    EXPECT_TRUE(read) << read.error;
    if (read) {
      EXPECT_EQ(read.clip->samples(), tone->samples()) << "the stream keeps the exact length";
    }
    return read.clip;
  }

  std::filesystem::path dir_;
};

TEST_F(OggFiles, WrittenClipsReadBackCloseToTheOriginal) {
  auto tone = test::Tone(1.0, 44100);
  auto read = Write("tone.ogg", 1.0);
  ASSERT_TRUE(read);
  double error = 0.0;
  for (size_t i = 0; i < tone->data().size(); ++i) {
    const double d = (read->data()[i] - tone->data()[i]) / 32768.0;
    error += d * d;
  }
  EXPECT_LT(std::sqrt(error / static_cast<double>(tone->data().size())), 0.01);
  std::string why;
  EXPECT_FALSE(AudioFile::SaveOgg(AudioClip("empty", 1, 44100, std::vector<int16_t>{}), dir_ / "e.ogg", 0.3f, &why));
  EXPECT_FALSE(why.empty());
}

// Streamed in uneven pieces, a loop gives the file's frames over and over,
// the last one followed by the first, on every output channel.
TEST_F(OggFiles, ALoopingStreamRunsOnFromItsEndIntoItsStart) {
  auto decoded = Write("loop.ogg", 0.25);
  ASSERT_TRUE(decoded);
  const auto frames = static_cast<size_t>(decoded->samples());
  std::string error;
  auto stream = detail::OggStream::Open(dir_ / "loop.ogg", 44100, 2, true, &error);
  ASSERT_NE(stream, nullptr) << error;
  std::vector<int16_t> out(frames * 3 * 2);
  for (size_t at = 0; at < frames * 3;) {
    const size_t n = std::min<size_t>(frames * 3 - at, 777);
    stream->Fill(out.data() + at * 2, static_cast<int>(n));
    at += n;
  }
  EXPECT_FALSE(stream->finished());
  size_t off = 0;
  for (size_t i = 0; i + 1 < frames * 3; ++i) {
    const int want = decoded->data()[i % frames];
    off += std::abs(out[i * 2] - want) > 1 || out[i * 2] != out[i * 2 + 1];
  }
  EXPECT_EQ(off, 0u);
}

TEST_F(OggFiles, AStreamThatDoesNotLoopEndsInSilenceAtAnyOutputRate) {
  ASSERT_TRUE(Write("once.ogg", 0.5, 22050));
  std::string error;
  auto stream = detail::OggStream::Open(dir_ / "once.ogg", 48000, 1, false, &error);
  ASSERT_NE(stream, nullptr) << error;
  // Half a second at 48 kHz, then as long again.
  std::vector<int16_t> out(48000);
  stream->Fill(out.data(), 23900);
  EXPECT_FALSE(stream->finished());
  stream->Fill(out.data() + 23900, 48000 - 23900);
  EXPECT_TRUE(stream->finished());
  double early = 0.0, late = 0.0;
  for (size_t i = 0; i < 20000; ++i) early += std::abs(out[i]);
  for (size_t i = 25000; i < 48000; ++i) late += std::abs(out[i]);
  EXPECT_GT(early / 20000, 1000.0);
  EXPECT_EQ(late, 0.0);
}

TEST_F(OggFiles, WhatIsNotOggVorbisIsNotStreamed) {
  std::ofstream(dir_ / "bad.ogg") << "OggS but not really";
  std::string error;
  EXPECT_EQ(detail::OggStream::Open(dir_ / "bad.ogg", 44100, 2, true, &error), nullptr);
  EXPECT_NE(error.find("bad.ogg"), std::string::npos) << error;
  EXPECT_EQ(detail::OggStream::Open(dir_ / "missing.ogg", 44100, 2, true, &error), nullptr);
}

// Through the mixer: long Ogg clips load as streams (their length known,
// no samples held), short ones decoded; two streams sound at once, so the
// music can cross-fade, and what the device gets is the music.
TEST_F(OggFiles, TheMixerStreamsLongClipsAndDecodesShortOnes) {
  const auto capture = dir_ / "device.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  auto backend = SdlAudio::OpenBackend();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  if (!backend->audible() || !backend->streams()) GTEST_SKIP() << "no disk audio driver in this SDL build";

  Write("long.ogg", AudioSystem::kStreamFromSeconds + 0.5);
  Write("short.ogg", 1.0);
  AudioSystem audio(std::move(backend));
  audio.SetSoundFolder(dir_);
  auto longClip = audio.LoadClip("long.ogg");
  auto shortClip = audio.LoadClip("short.ogg");
  ASSERT_TRUE(longClip && shortClip);
  EXPECT_TRUE(longClip->streamed());
  EXPECT_FALSE(longClip->hasSamples());
  EXPECT_NEAR(longClip->lengthSeconds(), AudioSystem::kStreamFromSeconds + 0.5, 1e-3);
  EXPECT_FALSE(shortClip->streamed());
  EXPECT_TRUE(shortClip->hasSamples());

  AudioBackend& mixer = audio.backend();
  const auto a = mixer.Play(longClip, true, 1.0f);
  const auto b = mixer.Play(longClip, true, 0.0f);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(mixer.playingVoices(), 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  mixer.Stop(a);
  mixer.Stop(b);
  EXPECT_EQ(mixer.playingVoices(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  // The device writes silence from its opening until the first voice plays,
  // which on a busy machine can take longer than the tone itself lasts: look
  // for the tone anywhere in what the device got.
  std::ifstream in(capture, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int16_t> heard(bytes.size() / sizeof(int16_t));
  std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(int16_t));
  constexpr size_t kWindow = 4096;
  ASSERT_GT(heard.size(), kWindow);
  double loudest = 0.0;
  for (size_t start = 0; start + kWindow <= heard.size(); start += kWindow) {
    double level = 0.0;
    for (size_t i = start; i < start + kWindow; ++i) level += std::abs(heard[i]);
    loudest = std::max(loudest, level / kWindow);
  }
  EXPECT_GT(loudest, 1000.0) << "the tone reached the device";
}

}  // namespace
}  // namespace engine
