// A run whose saves fail reports the level and coins the game reached, and
// apart from them what the store's file still holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/detail/PrefsFaults.h"
#include "game/app/GameApp.h"

namespace kestrabo {
namespace {

using engine::detail::PrefsFaults;

std::string Field(const std::string& json, const std::string& name) {
  const std::string key = "\n  \"" + name + "\": ";
  const size_t at = json.find(key);
  if (at == std::string::npos) return "missing";
  const size_t begin = at + key.size();
  return json.substr(begin, json.find(',', begin) - begin);
}

TEST(ReportOnFailingSaves, GameLevelAndMoneyAreTheGamesStateAndSavedOnesTheFiles) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("kestrabo-failing-saves-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.levels = 2;
  options.seed = 4;
  options.dataDir = (dir / "data").string();
  options.reportFile = (dir / "report.json").string();
  PrefsFaults::Install();  // under the store the game opens
  GameApp app(options);
  ASSERT_EQ(app.Start(), GameApp::kRunning);
  // The store is open on its file; from now on every write to it fails.
  PrefsFaults::Inject(dir / "data", PrefsFaults::Fault::kWriteFails);
  while (app.Frame()) {
  }
  EXPECT_EQ(app.Finish(), 0);
  PrefsFaults::Clear();
  std::ifstream in(dir / "report.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  EXPECT_EQ(Field(json, "game_level"), "2") << json;
  EXPECT_NE(Field(json, "money"), Field(json, "starting_money")) << "the coins the levels paid are counted";
  EXPECT_NE(Field(json, "saved_game_level"), "2") << json;
  EXPECT_NE(Field(json, "save_failures"), "0") << json;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrabo
