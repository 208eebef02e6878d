#pragma once
// The gameplay HUD from its builder on a 1080 x 1920 canvas, with the
// progress record in an in-memory store and the shooting manager that the
// gun buttons hand their guns to. The record's counters are given to the
// buttons as the start-up restoration gives them.
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"

namespace kestrabo::test {

struct HudFixture {
  // `more` builds what a test adds to the HUD in the same construction.
  explicit HudFixture(const std::function<void(HudFixture&)>& more = nullptr) {
    events = engine::EventSystem::Install(rt);
    rt.SetPrefs(engine::PlayerPrefs::OpenInMemory());
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    engine::SceneObject& canvasObject = scene.CreateObject("HUD");
    canvasObject.AddComponent<engine::RectTransform>();
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    hud = BuildHud(scene, *canvas);
    save = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
    shooting = &scene.CreateObject("ShootingManager").AddComponent<ShootingManager>();
    save->AllGunsTypes.assign(hud.guns.begin(), hud.guns.end());
    save->ShotMgr = shooting;
    hud.ui->FollowProgress(*save);
    hud.ui->mySaveLoadmgr = save;
    shooting->mysaveLoadMgr = save;
    hud.ui->FollowShooting(*shooting);
    hud.aim->myShootingManager = shooting;
    if (more) more(*this);
    scene.EndConstruction();
    save->UpdateLevelValues();
    for (UIPowerUpShower* gun : hud.guns) {
      gun->ActivationPrice = 300;
      gun->AmmoPrice = 40;
    }
    rt.Step();
  }

  void Seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) rt.Step();
  }
  DataToSave& record() const { return *save->LastSavedData; }
  UIPowerUpShower& Gun(ProjectileType kind) const { return *hud.Gun(kind); }
  engine::Rect OnScreen(const engine::Transform& t) const {
    return t.gameObject().GetComponent<engine::RectTransform>()->screenRect();
  }

  engine::Runtime rt;
  std::shared_ptr<engine::EventSystem> events;
  engine::Canvas* canvas = nullptr;
  Hud hud;
  SaveLoadManager* save = nullptr;
  ShootingManager* shooting = nullptr;
};

}  // namespace kestrabo::test
