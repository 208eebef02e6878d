#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {
class Transform;
}

namespace kestrabo {

class ProjectileController;
struct RunStats;

// Measures how many projectiles are held still sideways in their flight: a
// large sideways speed (across the plane their flight is held in) and
// hardly any sideways motion over several frames, as when their flight
// plane is carried round with a turning view. Counts, of the same, those in the air
// while the view turned.
class SidewaysHoldMeter : public engine::Component {
 public:
  std::shared_ptr<RunStats> stats;
  engine::Transform* viewPivot = nullptr;  // turned by the swipe
  int windowFrames = 8;
  float minSidewaysSpeed = 1.0f;  // units a second, through the whole window
  float stillShare = 0.1f;        // moved less than this share of what that speed carries it

  void Launched(ProjectileController& projectile);
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Sample {
    float side = 0.0f;   // sideways position
    float speed = 0.0f;  // sideways velocity
    float dt = 0.0f;
  };
  struct Flight {
    engine::Ref<ProjectileController> projectile;
    engine::Vector3 side{1.0f, 0.0f, 0.0f};
    engine::Quaternion view{1.0f, 0.0f, 0.0f, 0.0f};
    int64_t launched = 0;
    std::vector<Sample> window;
    bool held = false;
    bool turned = false;
  };
  void Close(const Flight& flight);

  std::vector<Flight> flights_;
};

}  // namespace kestrabo
