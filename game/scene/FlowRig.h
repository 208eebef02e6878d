#pragma once
#include <memory>

#include "game/common/GameLayers.h"
#include "game/common/ProjectileType.h"
#include "game/config/HitWallConfig.h"

namespace engine {
class Scene;
}

namespace kestrabo {

class GameDifficultyManager;
class GameManager;
class HitWallManager;
class LevelManager;
class SaveLoadManager;
class ShootingManager;
struct Hud;
class ProjSets;
struct ShotRig;
struct VoxelStage;

struct FlowRigOptions {
  bool difficulty = true;                  // the prices and ad counters
  const HitWallConfig* hitWall = nullptr;  // the hit wall; null: none
  GameLayers layers;
};

// What runs the levels: the progress record, the level manager, the
// difficulty manager and the hit wall; the game manager comes last, from
// BuildGameManager.
struct FlowRig {
  SaveLoadManager* saveLoad = nullptr;
  LevelManager* levelManager = nullptr;
  GameDifficultyManager* difficulty = nullptr;  // null without
  HitWallManager* hitWall = nullptr;            // null without
  GameManager* gameManager = nullptr;           // null until BuildGameManager
};

// Call inside a scene construction.
FlowRig BuildFlowRig(engine::Scene& scene, const FlowRigOptions& options);

// Every reference between the rigs of a scene, the same in every scene
// that plays: who saves, who builds the model, who shoots, who shows it.
// Each gun button gets its weapon's settings record.
void WireRigs(const FlowRig& flow, const VoxelStage& stage, const ShotRig& shot, const Hud& hud);

// The conductor: created last, so that its creation-time load and
// interface set-up find every other component in place.
GameManager& BuildGameManager(engine::Scene& scene, FlowRig& flow, const VoxelStage& stage, const ShotRig& shot,
                              const Hud& hud);

// The settings record a gun kind fires with: a bought gun, its lent partner
// and its level gun share one.
std::shared_ptr<ProjSets> SettingsFor(const ShootingManager& shooting, ProjectileType kind);

}  // namespace kestrabo
