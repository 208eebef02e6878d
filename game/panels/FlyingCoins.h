#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace kestrabo {

// A burst of coins that flies from one element of the interface to another
// (from a claim button to the coin display) and then removes itself. It
// lives on a full-screen layer and runs on real time.
class FlyingCoins : public engine::Component {
 public:
  engine::RectTransform* layer = nullptr;  // full-screen parent of the coins
  engine::RectTransform* from = nullptr;
  engine::Transform* target = nullptr;
  int coins = 10;
  float flightSeconds = 0.6f;
  float staggerSeconds = 0.04f;

  // Starts the burst on a new object of `layer`.
  static void Launch(engine::RectTransform& layer, engine::RectTransform& from, engine::Transform& target);

  void Start() override;

 private:
  engine::Routine Fly();
};

}  // namespace kestrabo
