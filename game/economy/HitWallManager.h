#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"

namespace engine {
class BoxCollider;
}

namespace kestrabo {

class SaveLoadManager;

// Keeps, for the level on screen, how the player's shot power compares with
// the level number, with the model's box, and owns an invisible wall sized
// like the model that can be placed inside it behind a hit point: the more
// power relative to the level, the deeper the wall.
class HitWallManager : public engine::Component {
 public:
  engine::BoxCollider* LocalHitWall = nullptr;
  engine::Bounds ModelBbox;                       // the current model's box, world units
  float MinLocalHitValue = 0.3f;                  // wall depth at power 0, part of the model's depth
  float MaxLocalHitValue = 0.7f;                  // wall depth at full relative power
  float LocalHitWallValue = 0.0f;                 // power relative to twice the level number, 0..1
  float LocalExpectedPowerLevelToPass = 0.0f;     // twice the level number
  engine::Vector3 posA{0.0f};                     // the wall's front face, last placed
  engine::Vector3 posb{0.0f};                     // the point the front face is compared with
  engine::Vector3 HitPosition{0.0f};              // the last hit point placed behind
  engine::Vector3 DirNorm{0.0f, 0.0f, 1.0f};      // the last horizontal viewing direction
  SaveLoadManager* SaveLoadForTesting = nullptr;  // development aid
  int32_t LevelValue = 0;                         // development aid: level to jump to
  bool SetLevel = false;                          // development aid: jump once

  // Keeps the local expected power (x) and the local value (z) of the
  // difficulty manager's four values, and the model's box.
  void UpdateHitWallValues(const engine::Vector4& LocalGlobalPair, const engine::Bounds& _modelBBox);
  // Places the wall behind the hit point along the view, or hides it.
  // How much deeper than at power 0 the wall stands for the shot power now:
  // 1 at power 0, MaxLocalHitValue / MinLocalHitValue at full relative power.
  float BlastReach() const;
  void CalculateLocalHitWallPositions(const engine::Vector3& CurrentHitPositon, bool OneHitWin);
  // Erases the saved progress (development aid).
  void ClearData();
  // Development builds: a set SetLevel jumps to LevelValue.
  void Update() override;
};

}  // namespace kestrabo
