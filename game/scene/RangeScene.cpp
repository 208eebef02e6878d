/*
 * Registers a scene builder that picks a voxel database, a model and an aim mode, and passes them
 * to ShootingRange::Build. A missing or empty database is replaced by a generated wall, so the
 * range has a model to show either way. For the "demo" aim a ScriptedAim is added afterwards,
 * working on the handle, panel and driver that Build returned.
 */
#include "game/scene/RangeScene.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "game/hud/UIManager.h"
#include "game/scene/ScriptedAim.h"
#include "game/scene/ShootingRange.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"

namespace kestrabo {

namespace {

// A small wall of coloured cubes when there is no model database.
std::shared_ptr<SOVoxelDatabaseIndexes> FallbackDatabase() {
  auto db = std::make_shared<SOVoxelDatabaseIndexes>();
  db->VoxelGridSize = {24, 24, 16};
  db->voxelSize = 0.1f;
  std::vector<uint16_t> ids, us, vs;
  for (int y = 0; y < 18; ++y)
    for (int z = 6; z < 10; ++z)
      for (int x = 3; x < 20; ++x) {
        // The id counts x fastest, then z, then y, with the strides 24 and 16 of VoxelGridSize;
        // change both together. The first cube (3, 0, 6) gets 3 + 24 * 6 = 147.
        ids.push_back(static_cast<uint16_t>(x + 24 * (z + 16 * y)));
        // Three values, 100, 490 and 880, repeat along x + y, which gives diagonal stripes that
        // run straight through the depth.
        us.push_back(static_cast<uint16_t>(100 + 390 * ((x + y) % 3)));
        vs.push_back(5000);
      }
  db->AllModelsVoxels.push_back(std::make_shared<VoxelData>(std::move(ids), std::move(us), std::move(vs), nullptr));
  return db;
}

}  // namespace

void RangeScene::Register(engine::Runtime& runtime, const std::string& aim, int modelIndex) {
  // aim and modelIndex are captured as copies, so the builder doesn't depend on the caller's
  // string.
  runtime.sceneManager().Register(kSceneName, [aim, modelIndex](engine::Scene& scene) {
    scene.name = kSceneName;
    engine::Runtime& rt = scene.runtime();
    if (rt.hasAudio() && rt.audio().bank().Groups().empty()) rt.audio().LoadBank();

    auto looks = std::make_shared<ModelDatabase>();
    if (auto manifest = FindModelManifest()) *looks = LoadModelDatabase(*manifest);
    ShootingRange::Options options;
    options.database = looks->database;
    if (!options.database || options.database->AllModelsVoxels.empty()) {
      engine::Log::Write("shooting", "no model database found; the range shows a wall of cubes");
      options.database = FallbackDatabase();
    }
    const int models = static_cast<int>(options.database->AllModelsVoxels.size());
    // An index outside the database falls back to the first model: with three models 2 stays,
    // while 3 and -1 become 0.
    options.level = modelIndex >= 0 && modelIndex < models ? modelIndex : 0;
    options.looks = looks.get();
    options.crossAim = aim == "cross";
    // Guns to try; the range keeps its own record, never the player's.
    options.ownedGuns = {{ProjectileType::Explosive, 99},
                         {ProjectileType::ShotGun, 99},
                         {ProjectileType::MachineGun, 9},
                         {ProjectileType::Granade, 99}};
    ShootingRange range = ShootingRange::Build(scene, options);

    if (aim == "demo") {
      scene.BeginConstruction();
      auto& finger = scene.CreateObject("ScriptedAim").AddComponent<ScriptedAim>();
      // ScriptedAim's Start gives up without a handle and a panel, so the fields are filled before
      // construction ends.
      finger.driver = range.driver;
      finger.handle = &range.aim->transform();
      finger.aimPanel = range.ui->AimPanel;
      scene.EndConstruction();
    }
  });
}

}  // namespace kestrabo
