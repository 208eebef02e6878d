#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace kestrabo {

// The burst of coins of a purchase: coins spring out of the button and fly
// to the coin display (or just spread and fade when it has none), on real
// time since the shop pauses the game; the burst removes itself after.
class UICoinBurst : public engine::Component {
 public:
  engine::Transform* target = nullptr;  // where the coins fly; may be absent
  int count = 8;
  float flightTime = 0.6f;
  engine::Color color = engine::Color{1.0f, 0.8f, 0.2f, 1.0f};

  void Start() override;
  void Update() override;

 private:
  struct Coin {
    engine::RectTransform* rect = nullptr;
    engine::Vector3 from{0.0f};
    engine::Vector3 spread{0.0f};
  };
  std::vector<Coin> coins_;
  float elapsed_ = 0.0f;
};

}  // namespace kestrabo
