#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Transform;
}

namespace kestrabo {

class LevelState;

// A won level celebrates: the moment the level is finished, confetti goes
// off over the whole interface. A normal level's reward panel sounds the
// win as it opens; the other kinds show no panel, so the win is sounded
// here.
class LevelWinCelebration : public engine::Component {
 public:
  LevelState* level = nullptr;
  engine::Template Confetti;           // the effect, made over `layer`
  engine::Transform* layer = nullptr;  // the canvas
  int celebrations = 0;                // so far in this scene

  void Update() override;

 private:
  bool wasFinished_ = false;
};

}  // namespace kestrabo
