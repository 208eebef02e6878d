#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

// Marks whatever lands on it by moving it to the layer "Grounded".
class GroundCollider : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace kestrabo
