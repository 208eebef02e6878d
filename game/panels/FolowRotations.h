#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace kestrabo {

// Turns its object as another turns: whenever `ToFolow` has changed, its
// world rotation is copied here. It clears the change flag it reads, so of
// two watchers of one transform only the first sees a change.
class FolowRotations : public engine::Component {
 public:
  engine::Transform* ToFolow = nullptr;

  void Update() override;
};

}  // namespace kestrabo
