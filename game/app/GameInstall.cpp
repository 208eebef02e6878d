#include "game/app/GameInstall.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsBatch.h"
#include "engine/services/AdvertisingClient.h"
#include "game/autoplay/RunStats.h"
#include "game/common/SceneNames.h"
#include "game/config/ConfigLoader.h"
#include "game/scene/KestraboScene.h"
#include "game/services/ServiceClients.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/UserModels.h"
#include "game/voxels/UserModelsFolder.h"

namespace kestrabo {

namespace {

// Where SaveLoadManager keeps the progress record.
constexpr const char* kSaveableDataKey = "SaveableData";
// The advertising client lives on the runtime, so its loaded cards and
// shown banner survive a reload of the game scene.
std::shared_ptr<engine::AdvertisingClient> InstallAdvertising(engine::Runtime& rt, const std::string& mode) {
  using Mode = engine::AdvertisingClient::Mode;
  engine::AdvertisingClient::Options o;
  o.mode = mode == "instant" ? Mode::Instant : mode == "off" ? Mode::Off : Mode::Simulated;
  return engine::AdvertisingClient::Install(rt, o);
}

// Made once a run: the events and crash reports go to the data folder when
// progress is kept on disk, and stay in memory otherwise.
std::shared_ptr<ServiceClients> MakeServiceClients(engine::Runtime& rt) {
  auto clients = std::make_shared<ServiceClients>();
  std::filesystem::path folder;
  if (rt.hasPrefs() && !rt.prefs().file().empty()) folder = rt.prefs().file().parent_path();
  clients->environment.events =
      std::make_shared<engine::EventLog>(folder.empty() ? std::filesystem::path() : folder / "analytics.jsonl");
  clients->environment.crashFolder = folder;
  clients->environment.version = KESTRABO_VERSION;
  return clients;
}

}  // namespace

InstallResult InstallKestrabo(engine::Runtime& rt, const AppOptions& options) {
  InstallResult r;
  auto fail = [&](std::string why) {
    r.exitCode = ConfigExitCode;
    r.message = std::move(why);
    return r;
  };

  // The scene data.
  std::filesystem::path configPath = options.configFile;
  if (configPath.empty()) {
    auto found = ConfigLoader::DefaultPath();
    if (!found) return fail("kestrabo: the scene data file kestrabo.toml is not installed (looked beside the game)");
    configPath = *found;
  }
  ConfigResult loaded = ConfigLoader::Load(configPath);
  if (!loaded) {
    ReportConfigError(loaded.error());
    r.exitCode = ConfigExitCode;
    return r;
  }
  auto config = std::make_shared<const GameConfig>(std::move(loaded).config());

  // The models.
  auto manifest = FindModelManifest();
  if (!manifest) return fail("kestrabo: the model database (assets/models/manifest.toml) is not installed");
  auto looks = std::make_shared<ModelDatabase>(LoadModelDatabase(*manifest));
  if (!looks->database || looks->database->AllModelsVoxels.empty())
    return fail(fmt::format("kestrabo: {}: no usable model{}", manifest->string(),
                            looks->errors.empty() ? "" : " (" + looks->errors.front() + ")"));
  for (const std::string& e : looks->errors) std::fprintf(stderr, "kestrabo: models: %s (left out)\n", e.c_str());
  // The player's own models join after the built-in ones; a file that
  // cannot be used is left out with one line saying why.
  if (auto folder = UserModelsFolder(options.dataDir)) {
    const std::vector<UserModel> mine = LoadUserModels(*folder, looks->database->VoxelGridSize);
    for (const UserModel& u : mine) std::fprintf(stderr, "kestrabo: models: %s\n", u.Verdict().c_str());
    AppendUserModels(*looks, mine);
  }
  const SOVoxelDatabaseIndexes& db = *looks->database;
  // The models' cell ids only mean something on the grid they were made for.
  if (db.VoxelGridSize != config->grid.VoxelGridSize || std::abs(db.voxelSize - config->grid.voxelSize) > 1e-6f)
    return fail(
        fmt::format("kestrabo: {}: grid {}x{}x{} of {} does not match the scene data's grid {}x{}x{} of {} ({})",
                    manifest->string(), db.VoxelGridSize.x, db.VoxelGridSize.y, db.VoxelGridSize.z, db.voxelSize,
                    config->grid.VoxelGridSize.x, config->grid.VoxelGridSize.y, config->grid.VoxelGridSize.z,
                    config->grid.voxelSize, configPath.string()));

  // The sounds: without a bank the game plays silently.
  if (rt.hasAudio() && !rt.audio().LoadBank())
    std::fprintf(stderr, "kestrabo: no sound bank found; playing without sound\n");

  KestraboScene::Resources resources;
  resources.config = config;
  resources.database = looks->database;
  resources.looks = looks;
  resources.autoplay = options.autoplay;
  resources.bot = options.bot == "person" ? BotStyle::Person : BotStyle::Exact;
  resources.givesUpStuckLevels = options.givesUpStuckLevels();
  resources.checkInvariants = options.checkInvariants;
  resources.seed = options.seed;
  resources.startScreen = options.startScreen;
  resources.stats = std::make_shared<RunStats>();
  if (options.startLevel >= 0 || options.startMoney >= 0) {
    // A run from a chosen level or purse begins from the first-start
    // record, so the progress kept in --data-dir gives way to it.
    if (rt.hasPrefs()) {
      engine::PrefsBatch forget;
      forget.DeleteKey(kSaveableDataKey);
      forget.DeleteKey(std::string(kSaveableDataKey) + ".previous");
      rt.prefs().Commit(forget);
    }
    resources.startLevel = options.startLevel;
    resources.startMoney = options.startMoney;
  }
  resources.ads = InstallAdvertising(rt, options.ads);
  resources.services = MakeServiceClients(rt);
  KestraboScene::Register(rt, resources);
  r.stats = resources.stats;
  r.scene = kLoadingSceneName;
  return r;
}

}  // namespace kestrabo
