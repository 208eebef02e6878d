#include "game/flow/GameManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIMoneyPanel.h"
#include "game/services/AdsManager.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

using engine::NextFrame;

void GameManager::Awake() {
  // Before any other component of the scene runs its first frame.
  SaveLoadManager->Load();
  myUIMAnager->Initialize();
}

void GameManager::Start() {
  StartRoutine(MainRoutine());
}

bool GameManager::DevelopmentMode() const {
  return runtime().hasApplication() && runtime().application().isDevelopmentBuild;
}

void GameManager::StartIdleMoney() {
  if (Running(IdleMoneyCoroutine)) return;
  IdleMoneyCoroutine = {};
  // A routine that is over before it first waits leaves a handle that no
  // longer runs, so the guard opens again by itself.
  IdleMoneyCoroutine = StartRoutine(IdleMoneyRoutine());
}

engine::Routine GameManager::MainRoutine() {
  SaveLoadManager->UpdateLevelValues();
  co_await NextFrame{};
  // The screen fades in while the pool and the first level are made, under
  // the loading card: waiting for the fade first would only keep the
  // player longer.
  const engine::RoutineHandle fadeIn = StartRoutine(myUIMAnager->FadeImage(false, 1.0f));
  ObjectCreator->BuildInitialVoxelGrid(SaveLoadManager->LastSavedData->GameLevel);
  co_await NextFrame{};
  co_await NextFrame{};
  // When a resume has already started the idle money, the first level does
  // not wait for it. Otherwise it is paid once the first level stands and
  // the loading card has gone, before the first shot.
  bool idleMoneyDue = !Running(IdleMoneyCoroutine);
  co_await NextFrame{};
  co_await NextFrame{};

  LevelManager& level = *myLevelManager;
  for (;;) {
    // The last level's part search has had the close to finish its
    // releases and pay their coins. It must not live on into this level: a
    // collapse still walking its list would count this level's voxels as
    // knocked off, and the level could never end.
    StopRoutine(partSearch_);
    partSearch_ = {};
    co_await level.ResetLevel();
    co_await NextFrame{};
    co_await level.LoadCurrentLevel();
    if (!SceneReady) {
      while (Running(fadeIn)) co_await NextFrame{};
      SceneReady = true;
    }
    if (idleMoneyDue) {
      idleMoneyDue = false;
      // With no time away to pay for (a first start) no panel can come,
      // so the aim panel grows in while the card fades.
      const bool away = SaveLoadManager->AwaySince != DataToSave::kNeverSaved;
      while (away && LoadingCardShown && LoadingCardShown()) co_await NextFrame{};
      if (!Running(IdleMoneyCoroutine)) {
        StartIdleMoney();
        UIMoneyPanel* idle = myUIMAnager->IdleMoneyPanel;
        while (idle && !idle->panelFinished) co_await NextFrame{};
      }
    }
    co_await NextFrame{};
    partSearch_ = StartRoutine(destrManager->CheckForDisconectedVoxels(myAimController->HittedPosition));

    while (!level.CurrentLevelFinished && !level.CurrentLevelFailed) {
      co_await tween::AnimateLocalScale(*myUIMAnager->AimPanel, 0.5f, engine::Vector3(1.0f))->Run();
      destrManager->TurnOnSim(true);
      co_await ShootingMgr->ProcessShootingProjectile();
      if (level.ShowFailedPanel) {
        // The losing offer holds the game still while it is open.
        offerPause_.Hold(runtime().time());
        level.CurrentLevelFinished = false;
        co_await level.ShowLoosingPanel();
        offerPause_.Release();
      }
      co_await NextFrame{};
    }

    // The level counts as closed once its reward or clean-up is over.
    const PlayedLevel closing{SaveLoadManager->LastSavedData->GameLevel,
                              level.ThisLevelSettings ? level.ThisLevelSettings->levelType : LevelType::NONE,
                              level.CurrentLevelFinished, level.CurrentLevelFailed};
    // A failed level is not played again: the number advances either way.
    SaveLoadManager->IncreaseLevelAndSave();
    if (level.CurrentLevelFailed) {
      co_await level.RemoveUnhittedVoxels();
      co_await engine::Seconds{1.5};
      co_await myUIMAnager->ScaleDownAllPowerups();
      destrManager->FallDownAllStaticVoxels = false;
    }
    destrManager->CheckForDisconecions = false;
    if (level.CurrentLevelFinished) co_await level.ShowLevelWiningPanel(level.IsNextLevelNormal());
    PlayedLevels.push_back(closing);
    co_await level.UpdateStartUI(level.IsNextLevelNormal());
    destrManager->TurnOnSim(false);
    co_await NextFrame{};
    if (Ads) co_await Ads->ShowSkippableAd(SaveLoadManager->LastSavedData->GameLevel);
    co_await NextFrame{};
  }
}

engine::Routine GameManager::IdleMoneyRoutine() {
  co_await SaveLoadManager->UpdateIdleMoney();
  IdleMoneyCoroutine = {};
  co_await NextFrame{};
}

void GameManager::Update() {
  if (!runtime().hasInput() || !runtime().input().backKeyDown()) return;
  if (Running(QuitPanelRoutine)) return;
  // Off the gameplay screen the back key goes back to it; only there does it ask to quit.
  if (myUIMAnager->BackToGameplay()) return;
  QuitPanelRoutine = {};
  QuitPanelRoutine = StartRoutine(myUIMAnager->ShowQuitPanel(&QuitPanelRoutine));
}

void GameManager::SaveWithTimestamp() {
  if (!SaveLoadManager->LastSavedData) return;  // nothing left to save after a clear
  SaveLoadManager->LastSavedData->LastTimestamp = SaveLoadManager::ToTicks(runtime().clock().UtcNow());
  SaveLoadManager->Save();
}

void GameManager::OnApplicationPause(bool pause) {
  if (pause) {
    SaveWithTimestamp();
    if (SaveLoadManager->LastSavedData) SaveLoadManager->AwaySince = SaveLoadManager->LastSavedData->LastTimestamp;
    return;
  }
  if (!DevelopmentMode()) StartIdleMoney();
}

void GameManager::OnApplicationQuit() {
  SaveWithTimestamp();
}

}  // namespace kestrabo
