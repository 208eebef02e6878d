#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

class ProjectileController;

// Holds a projectile for a scene to wire; it has no behaviour.
class ActivateByTrigger : public engine::Component {
 public:
  kestrabo::ProjectileController* ProjectileController = nullptr;
};

}  // namespace kestrabo
