#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}

namespace kestrabo {

class GameStarter;

// The loading scene's short intro: the title pops in while the game scene
// loads behind it.
class LoadingIntro : public engine::Component {
 public:
  GameStarter* starter = nullptr;
  engine::Transform* title = nullptr;  // grows in from nothing
  float introTime = 0.6f;              // real seconds

  void Start() override;

 private:
  engine::Routine Play();
};

}  // namespace kestrabo
