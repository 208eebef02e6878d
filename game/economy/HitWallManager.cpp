/*
 * Stores the level's power comparison and model box, then uses them at each hit to place or hide a
 * wall inside the model. UpdateHitWallValues has to run before the placement, which reads the
 * stored box and value. Depths run along the horizontal view direction.
 */
#include "game/economy/HitWallManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {

using engine::Vector3;

void HitWallManager::UpdateHitWallValues(const engine::Vector4& LocalGlobalPair, const engine::Bounds& _modelBBox) {
  LocalHitWallValue = LocalGlobalPair.z;
  LocalExpectedPowerLevelToPass = LocalGlobalPair.x;
  ModelBbox = _modelBBox;
}

float HitWallManager::BlastReach() const {
  // Guards the division below; written as a negation so that NaN also ends here.
  if (!(MinLocalHitValue > 0.0f)) return 1.0f;
  const float depth =
      engine::Mathf::Lerp(MinLocalHitValue, MaxLocalHitValue, engine::Mathf::Clamp01(LocalHitWallValue));
  return std::max(1.0f, depth / MinLocalHitValue);
}

void HitWallManager::CalculateLocalHitWallPositions(const Vector3& h, bool OneHitWin) {
  HitPosition = h;
  if (!LocalHitWall) return;
  if (OneHitWin) {
    LocalHitWall->gameObject().SetActive(false);
    return;
  }
  if (engine::Camera* camera = runtime().hasRenderer() ? runtime().renderer().mainCamera() : nullptr) {
    Vector3 ahead = camera->transform().Forward();
    ahead.y = 0.0f;
    // Looking straight up or down has no horizontal direction: keep the last one.
    if (glm::length(ahead) > 1e-6f) DirNorm = glm::normalize(ahead);
  }
  const Vector3 c = ModelBbox.center;
  const float d = ModelBbox.size().z;
  // The hit point at the height of the model's centre, so the wall stays level with the model
  // wherever the shot lands.
  const Vector3 p0(h.x, c.y, h.z);

  LocalHitWall->SetSize(ModelBbox.size());
  const float depth = engine::Mathf::Lerp(d * MinLocalHitValue, d * MaxLocalHitValue, LocalHitWallValue);
  // The position is the box's middle, hence the extra half depth: with d = 10 and depth 5 the
  // middle lies 10 past the hit and the front face 5.
  LocalHitWall->transform().SetLocalPosition(p0 + DirNorm * (d / 2.0f + depth));
  posA = p0 + DirNorm * depth;
  posb = c + DirNorm * (d / 2.0f) - DirNorm * (d * 0.2f);
  // The limit posb lies 0.3 d past the model's centre. With d = 10 and a hit 5 before the centre
  // it is 8 away, so a front face at 5 shows the wall; a hit at the centre leaves 3, and the wall
  // is hidden.
  LocalHitWall->gameObject().SetActive(glm::distance(p0, posA) < glm::distance(p0, posb));
}

void HitWallManager::ClearData() {
  if (SaveLoadForTesting) SaveLoadForTesting->ClearDataAndPlayerPreffs();
}

void HitWallManager::Update() {
  if (!SetLevel) return;
  if (!runtime().hasApplication() || !runtime().application().isDevelopmentBuild || !SaveLoadForTesting) return;
  // Cleared before the jump so that one request moves the level once, not on every frame.
  SetLevel = false;
  SaveLoadForTesting->IncreaseLevelAndSave(LevelValue);
  SaveLoadForTesting->UpdateLevelValues();
}

}  // namespace kestrabo
