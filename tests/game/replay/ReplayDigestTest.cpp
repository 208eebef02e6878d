/*
 * Checks the digests of the scene data and of the player's models against a small tree of files on
 * disk. Each test changes one thing, a byte or a name, and compares the new number with an earlier
 * one; no digest value is written down, so the hash itself may change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/replay/ReplayDigest.h"

namespace kestrabo::test {
namespace {

namespace fs = std::filesystem;

struct ReplayDigestTest : ::testing::Test {
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path dir = fs::path(::testing::TempDir()) / ("replay-digest-" + std::to_string(::getpid()));
  fs::path config = dir / "kestrabo.toml";
  fs::path models = dir / "models";
  fs::path mine = dir / "mine";

  void SetUp() override {
    // Clears what a run that was cut short may have left under the same id.
    fs::remove_all(dir);
    fs::create_directories(models / "birds");
    fs::create_directories(mine);
    Write(config, "[grid]\n");
    Write(models / "manifest.toml", "cat\n");
    Write(models / "cat.vox", "VOX 1");
    Write(models / "birds" / "crow.vox", "VOX 2");
  }
  void TearDown() override { fs::remove_all(dir); }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  uint64_t Scene() const { return ReplayDigest::SceneData(config, {{"models", models}, {"sounds", {}}}); }
};

// The digest follows every byte and every name of the data, down the
// subfolders, and nothing else.
TEST_F(ReplayDigestTest, SceneDataChangesWithAnyFileOfIt) {
  const uint64_t first = Scene();
  EXPECT_EQ(Scene(), first);
  Write(models / "birds" / "crow.vox", "VOX 3");
  const uint64_t crow = Scene();
  EXPECT_NE(crow, first);
  // Only the name changes here. Renaming it back must give the earlier number again.
  fs::rename(models / "cat.vox", models / "dog.vox");
  EXPECT_NE(Scene(), crow);
  fs::rename(models / "dog.vox", models / "cat.vox");
  EXPECT_EQ(Scene(), crow);
  Write(config, "[grid] \n");
  EXPECT_NE(Scene(), crow);
}

// The player's models: the .vox files the game would load, by name and content.
TEST_F(ReplayDigestTest, UserModelsAreTheVoxFilesTheGameLoads) {
  const uint64_t none = ReplayDigest::UserModels(std::nullopt);
  // An empty folder counts the same as no folder at all.
  EXPECT_EQ(ReplayDigest::UserModels(mine), none);
  Write(mine / "notes.txt", "not a model");
  EXPECT_EQ(ReplayDigest::UserModels(mine), none);
  Write(mine / "my-cat.vox", "VOX 1");
  const uint64_t cat = ReplayDigest::UserModels(mine);
  EXPECT_NE(cat, none);
  Write(mine / "my-cat.vox", "VOX 2");
  EXPECT_NE(ReplayDigest::UserModels(mine), cat);
}

}  // namespace
}  // namespace kestrabo::test
