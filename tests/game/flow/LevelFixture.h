/*
 * Builds and wires everything in its constructor, so a test can use the managers as soon as the
 * fixture exists. The components are created and linked to one another between BeginConstruction
 * and EndConstruction; then the model list is filled and one frame is stepped. The accessors below
 * read through those same managers, so they show the current state and not a copy.
 */
#pragma once
// A level manager with what it needs to make levels, without a scene to
// play them in: the progress record in an in-memory store, one button per
// gun kind and a model list whose sizes the test chooses.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelData.h"

namespace kestrabo::test {

struct LevelFixture {
  explicit LevelFixture(std::vector<int> modelSizes = {1000}, uint32_t seed = 3)
      : rt(engine::Runtime::Options{.seed = seed}) {
    // Set before the save manager is created, so that the progress record never touches a real
    // store.
    rt.SetPrefs(engine::PlayerPrefs::OpenInMemory());
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    save = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
    models = &scene.CreateObject("ObjectConstructor").AddComponent<ObjectConstructor>();
    destroy = &scene.CreateObject("DestroyManager").AddComponent<DestroyManager>();
    ui = &scene.CreateObject("UIManager").AddComponent<UIManager>();
    // Walks the enum by number, so a kind placed after GranadeMain would get no button; the two
    // kinds skipped below get none either.
    for (int k = 0; k <= static_cast<int>(ProjectileType::GranadeMain); ++k) {
      const auto kind = static_cast<ProjectileType>(k);
      if (kind == ProjectileType::LaserBeam || kind == ProjectileType::GoTrouht) continue;
      auto& gun = scene.CreateObject("Gun").AddComponent<UIPowerUpShower>();
      gun.ProjType = kind;
      // The kind numbered 0 and those from ExplosiveMain on start activated, the ones between do
      // not.
      gun.projCounter->Activated = k >= static_cast<int>(ProjectileType::ExplosiveMain) || k == 0;
      if (kind == ProjectileType::Normal) gun.projCounter->Count = -1;
      save->AllGunsTypes.push_back(&gun);
    }
    level = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    level->ObjectCreator = models;
    level->saveLoadManager = save;
    level->destroyManager = destroy;
    level->myUIMAnager = ui;
    save->myLvlMgr = level;
    ui->mySaveLoadmgr = save;
    scene.EndConstruction();
    for (int size : modelSizes) {
      // Only the length matters here: a size of 1000 gives a model of 1000 entries, all with id 0,
      // and the same list serves for the other two arguments.
      std::vector<uint16_t> ids(static_cast<size_t>(size), 0);
      models->RandomVoxelDataList.push_back(std::make_shared<VoxelData>(ids, ids, ids, nullptr));
    }
    rt.Step();
  }

  DataToSave& record() const { return *save->LastSavedData; }
  // Null when the gun found is not a UIPowerUpShower.
  UIPowerUpShower* Gun(ProjectileType kind) const { return dynamic_cast<UIPowerUpShower*>(save->GetGunFromEnum(kind)); }
  // Dereferences the level's settings unchecked, so a level must have been made first.
  LevelSettins& settings() const { return *level->ThisLevelSettings; }

  // Owns the scene that the pointers below lead into; they are valid only as long as it lives.
  engine::Runtime rt;
  SaveLoadManager* save = nullptr;
  ObjectConstructor* models = nullptr;
  DestroyManager* destroy = nullptr;
  UIManager* ui = nullptr;
  LevelManager* level = nullptr;
};

}  // namespace kestrabo::test
