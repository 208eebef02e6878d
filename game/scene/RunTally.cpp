#include "game/scene/RunTally.h"

#include "game/destruction/DestroyManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/scene/RunStats.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

void RunTally::Start() {
  if (stats && shooting) shooting->onAmmunitionTaken = [tally = stats](ProjectileType kind) { ++tally->shots[kind]; };
  if (stats && saveLoad)
    saveLoad->onPurchase = [tally = stats](std::string_view kind, int coins) {
      ++tally->purchases[std::string(kind)];
      tally->coinsSpent += coins;
    };
}

void RunTally::LateUpdate() {
  if (!stats) return;
  if (!stats->firstShotReady && shooting && shooting->AwaitingShot)
    stats->firstShotReady = std::chrono::steady_clock::now();
  if (aim) {
    if (wasDragging_ && !aim->Dragging && shooting && shooting->CurProjectileType)
      ++stats->releases[shooting->CurProjectileType->ProjType];
    wasDragging_ = aim->Dragging;
  }
  if (destroyManager) {
    const int active = destroyManager->ActiveVoxels;
    // A reset zeroes the count; what it held was knocked off in that level.
    if (active < lastActive_) stats->voxelsKnocked += lastActive_;
    lastActive_ = active;
    stats->knockedThisLevel = active;
  }
  if (gameManager) {
    const auto& played = gameManager->PlayedLevels;
    for (; levelsSeen_ < played.size(); ++levelsSeen_) {
      const GameManager::PlayedLevel& p = played[levelsSeen_];
      stats->levels.push_back({p.GameLevel, p.levelType, p.finished, p.failed, ModelPlayed(p.levelType)});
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
    stats->voxelsKnocked += lastActive_;
    stats->knockedThisLevel = 0;
  }
  lastActive_ = 0;
}

}  // namespace kestrabo
