#include "game/scene/RangeDriver.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routine/Waits.h"
#include "game/destruction/DestroyManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/CrossMover.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

void RangeDriver::Start() {
  StartRoutine(Run());
}

engine::Routine RangeDriver::Run() {
  for (const GunSetup& g : guns) g.button->Initialize(g.counter, g.settings);
  // Owned and lent guns show; the others wait locked.
  for (const GunSetup& g : guns) g.button->UpdateProjectile(nullptr);
  constructor->BuildInitialVoxelGrid(level);
  co_await engine::NextFrame{};
  shooting->SwitchGun(normalGun);

  // One level after another on the same model, as long as the range lives.
  for (;;) {
    destroyManager->ResetTrigger();
    co_await constructor->ResetVoxels(level);
    co_await engine::NextFrame{};

    auto settings = std::make_shared<LevelSettins>();
    settings->levelType = LevelType::Normal;
    levelManager->ThisLevelSettings = settings;
    levelManager->CurrentLevelFinished = levelManager->CurrentLevelFailed = levelManager->ShowFailedPanel = false;
    co_await constructor->BuildVoxelModel(level);
    constructor->UpdateCurrentVoxelsCount(level);
    destroyManager->CalculateHowManyWantsToSimulate(constructor->CurrentModelVoxelsCount);

    // The aim base sits at the model, and its box around it.
    if (aimBase) {
      aimBase->SetPosition(constructor->CurrentModelBoundingBox.center);
      if (auto* box = aimBase->gameObject().GetComponent<engine::BoxCollider>())
        box->SetSize(constructor->CurrentModelBoundingBox.size());
    }
    co_await engine::NextFrame{};
    StartRoutine(destroyManager->CheckForDisconectedVoxels(aim->HittedPosition));
    levelFinished = false;
    modelReady = true;
    if (cross) {
      // The cross aim: one sweep after another; it only marks where it hits.
      cross->Initialize();
      for (;;) {
        co_await cross->CrossMovingAndLogic(voxelSize);
        co_await engine::Seconds{0.5};
      }
    }
    if (!runShotCycles) co_return;

    while (!levelManager->CurrentLevelFinished && !levelManager->CurrentLevelFailed) {
      co_await tween::AnimateLocalScale(*ui->AimPanel, 0.5f, engine::Vector3(1.0f))->Run();
      destroyManager->TurnOnSim(true);
      co_await shooting->ProcessShootingProjectile();
      ++shotCycles;
      co_await engine::NextFrame{};
    }
    destroyManager->CheckForDisconecions = false;
    levelFinished = true;
    // The last pieces fall, then the model stands again.
    co_await engine::Seconds{2.0};
    modelReady = false;
  }
}

}  // namespace kestrabo
