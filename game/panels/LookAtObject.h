#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Transform;
}

namespace kestrabo {

// Keeps its object facing a target whenever the target moves; each locked
// axis keeps the angle of InitialRotation instead. Like FolowRotations it
// clears the target's change flag.
class LookAtObject : public engine::Component {
 public:
  engine::Transform* Target = nullptr;
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  engine::Vector3 InitialRotation{0.0f};  // Euler degrees

  void Update() override;
  // Faces the target now (also what an edit of the settings does).
  void Face();
};

}  // namespace kestrabo
