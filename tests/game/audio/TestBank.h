#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"

namespace kestrabo::test {

// A silent clip of the given length, at a low rate to stay small.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
  return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<int16_t>(size_t(seconds * 1000), 0));
}

// A bank read from manifest text; every file becomes a silent clip named
// after its path, music 4 s long and everything else 0.25 s.
inline engine::SoundBank Bank(const std::string& manifest) {
  engine::SoundBank bank;
  std::vector<std::string> problems;
  EXPECT_TRUE(bank.Parse(manifest, "test.toml", &problems));
  EXPECT_TRUE(problems.empty());
  bank.LoadClips([](const std::string& path) { return Clip(path, path.rfind("music/", 0) == 0 ? 4.0 : 0.25); });
  return bank;
}

inline const char* kMusicManifest =
    "[music]\n"
    "LevelMusic = [\"music/level1.wav\", \"music/level2.wav\", \"music/level3.wav\"]\n"
    "BonusLevelMusic = [\"music/bonus1.wav\", \"music/bonus2.wav\"]\n";

}  // namespace kestrabo::test
