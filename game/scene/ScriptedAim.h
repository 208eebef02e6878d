#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"

namespace kestrabo {

class RangeDriver;

// A finger that plays the slingshot by itself, through the event system
// like a real one: it presses the handle, pulls it, holds while the aim
// shows, lets go and waits for the shot, then the next pull. For the
// development view and its screenshots.
class ScriptedAim : public engine::Component {
 public:
  RangeDriver* driver = nullptr;
  engine::Transform* handle = nullptr;    // the slingshot handle
  engine::Transform* aimPanel = nullptr;  // shown (scale 1) when a shot can be aimed
  // Pulls from the handle, pixels; used in turn.
  std::vector<engine::Vector2> pulls{{-70.0f, -110.0f}, {90.0f, -60.0f}, {-20.0f, -40.0f}};
  float pullSeconds = 0.35f;
  float holdSeconds = 1.6f;
  float restSeconds = 1.6f;

  void Start() override;

 private:
  engine::Routine Play();
};

}  // namespace kestrabo
