#include "game/scene/RunTally.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/autoplay/RunStats.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/LevelSettins.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TutorialManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UITutorialPanel.h"
#include "game/scene/ScreenLayout.h"
#include "game/services/AdsManager.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

void RunTally::Start() {
  if (!stats) return;
  stats->describeLayout = [this] { return ScreenLayout::Describe(aim, ui, tutorial, constructor); };
  if (shooting)
    shooting->onAmmunitionTaken = [tally = stats](ProjectileType kind) {
      ++tally->shots[kind];
      ++tally->current.shots;
    };
  if (ads) {
    interstitialsSeen_ = ads->cardsShown(false);
    rewardedSeen_ = ads->cardsShown(true);
  }
  if (adsManager) adsManager->onRewardedFinished = [tally = stats] { ++tally->ads["rewarded_finished"]; };
  if (ui) ui->onPanelShown = [tally = stats](const char* panel) { ++tally->panels[panel]; };
  if (tutorial && tutorial->myTutorialPanel)
    tutorial->myTutorialPanel->onPanelShown = [tally = stats] { ++tally->panels["tutorial"]; };
  if (saveLoad) {
    // The coins as the run found them: the record of the first build, loaded.
    if (!stats->startingMoneyKnown && saveLoad->LastSavedData) {
      stats->startingMoneyKnown = true;
      stats->startingMoney = saveLoad->LastSavedData->Money;
    }
    // What was bought is counted here; what it cost comes with the money
    // change below, so every coin is counted once.
    saveLoad->onPurchase = [clock = &time(), tally = stats](std::string_view kind, int coins) {
      ++tally->purchases[std::string(kind)];
      tally->Earning().purchases.push_back({std::string(kind), coins, clock->unscaledTime});
    };
    saveLoad->onMoneyChanged = [tally = stats](int change, CoinSource source) {
      if (source == CoinSource::Purchase) {
        tally->coinsSpent -= change;  // a refund, were there one, counts against the spending
        tally->Earning().coinsSpent -= change;
      } else {
        tally->coinsBySource[source] += change;
        tally->Earning().coinsBySource[source] += change;
      }
    };
  }
}

bool RunTally::ShotCanBeTaken() const {
  if (!shooting || !shooting->AwaitingShot || time().timeScale <= 0.0f) return false;
  if (!aim) return true;
  // The handle must be shown and take a finger: during the aiming
  // demonstration of the first level it does, the rest of the interface not.
  if (ui && ui->AimPanel && ui->AimPanel->localScale().x <= 0.0f) return false;
  return engine::CanvasGroup::Resolve(aim->gameObject()).blocksRaycasts && aim->gameObject().activeInHierarchy();
}

void RunTally::LateUpdate() {
  if (!stats) return;
  if (saveLoad && saveLoad->LastSavedData) {
    stats->gameLevel = saveLoad->LastSavedData->GameLevel;
    stats->money = saveLoad->LastSavedData->Money;
  }
  if (!stats->firstShotReady && ShotCanBeTaken()) stats->firstShotReady = std::chrono::steady_clock::now();
  if (aim) {
    // The demonstration's drag is none of the player's: a player who takes
    // the handle over starts a drag of their own.
    const bool demonstrated = tutorial && tutorial->Demonstrating();
    if (wasDragging_ && !aim->Dragging && !demonstrated && shooting && shooting->CurProjectileType) {
      ++stats->releases[shooting->CurProjectileType->ProjType];
      ++stats->current.releases;
    }
    wasDragging_ = aim->Dragging && !demonstrated;
  }
  // A new level is loaded when its settings change: its clock and gun start.
  if (gameManager && gameManager->myLevelManager) {
    const LevelSettins* settings = gameManager->myLevelManager->ThisLevelSettings.get();
    if (settings && settings != levelSettings_) {
      levelSettings_ = settings;
      stats->closingLevel = false;
      stats->currentStartedAt = time().time;
      stats->current.gun.reset();
      if (settings->SpecialLevelGun) stats->current.gun = settings->SpecialLevelGun->ProjType;
    }
  }
  if (destroyManager) {
    const int active = destroyManager->ActiveVoxels;
    // A reset zeroes the count; what it held was knocked off in that level.
    if (active < lastActive_) stats->voxelsKnocked += lastActive_;
    lastActive_ = active;
    stats->knockedThisLevel = active;
  }
  if (ads) {
    // Cards as the client shows them; a rewarded one watched to its end is
    // told by the advertising manager.
    for (const bool rewarded : {false, true}) {
      int& seen = rewarded ? rewardedSeen_ : interstitialsSeen_;
      const int shown = ads->cardsShown(rewarded);
      if (shown > seen) stats->ads[rewarded ? "rewarded_started" : "interstitial"] += shown - seen;
      seen = shown;
    }
  }
  if (gameManager) {
    const auto& played = gameManager->PlayedLevels;
    for (; levelsSeen_ < played.size(); ++levelsSeen_) {
      const GameManager::PlayedLevel& p = played[levelsSeen_];
      RunStats::Level level = std::move(stats->current);
      stats->current = {};
      level.GameLevel = p.GameLevel;
      level.levelType = p.levelType;
      level.finished = p.finished;
      level.failed = p.failed;
      level.model = ModelPlayed(p.levelType);
      if (p.levelType != LevelType::TimeTrial && p.levelType != LevelType::LimitedShots) level.gun.reset();
      if (stats->currentStartedAt >= 0.0) level.seconds = time().time - stats->currentStartedAt;
      level.endSeconds = time().unscaledTime;
      if (saveLoad && saveLoad->LastSavedData) {
        level.skinsOwned = static_cast<int>(saveLoad->LastSavedData->CollectedSkins.size());
        level.gunsOwned = static_cast<int>(saveLoad->GetActivatedGuns().size());
      }
      stats->levels.push_back(std::move(level));
      stats->closingLevel = true;
      stats->birdHitsPerLevel.push_back(stats->birds.hitsThisLevel);
      stats->birds.hitsThisLevel = 0;
      stats->state.AddLevel(p.GameLevel, p.levelType, p.finished, p.failed);
      if (saveLoad && saveLoad->LastSavedData) stats->state.AddRecord(*saveLoad->LastSavedData);
    }
  }
}

std::string RunTally::ModelPlayed(LevelType kind) const {
  if (kind == LevelType::BirdSeason) return "birds";
  if (!constructor || !looks) return {};
  return std::string(looks->NameOf(constructor->CurrentModel.get()));
}

void RunTally::OnDestroy() {
  // A reload ends the scene mid-level: keep what this one knocked off.
  if (stats) {
    stats->describeLayout = nullptr;
    stats->voxelsKnocked += lastActive_;
    stats->knockedThisLevel = 0;
  }
  lastActive_ = 0;
}

}  // namespace kestrabo
