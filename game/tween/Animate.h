#pragma once
#include "engine/routine/Routine.h"
#include "game/common/LoopType.h"
#include "game/tween/EasingFunction.h"

namespace kestrabo {

// An animation described but not running: configure it, then take its
// Run() (a new, unstarted routine each time) or apply its start state at
// once with ResetToStart(). Objects are shared (std::shared_ptr) between the
// components and lists that use them; an object does not own its target.
class Animate {
 public:
  virtual ~Animate() = default;

  EasingFunction EasingMethod;  // absent for clips and lists
  LoopType loopType = LoopType::Once;
  int loopCount = 0;

  virtual engine::Routine Run() = 0;
  virtual void ResetToStart() = 0;

 protected:
  Animate() = default;
  Animate(const Animate&) = default;
  Animate& operator=(const Animate&) = default;
};

}  // namespace kestrabo
