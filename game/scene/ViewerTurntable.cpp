/*
 * Turns horizontal drags into yaw on the target and lets the turn glide out after the release. The
 * drag handlers set the angle directly and record a speed; once the drag has ended, Update spends
 * that speed. The dragging flag keeps the two from moving the model in the same frame.
 */
#include "game/scene/ViewerTurntable.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/platform/Screen.h"
#include "engine/ui/PointerEventData.h"

namespace kestrabo {

// At 96 dpi and 90 degrees per inch, 48 pixels give 45 degrees; 96 also stands in when there is no
// screen.
float ViewerTurntable::DegreesFor(float pixels) const {
  const float dpi = runtime().hasScreen() ? runtime().screen().dpi() : 96.0f;
  return pixels / dpi * degreesPerInch;
}

void ViewerTurntable::OnBeginDrag(const engine::PointerEventData& /*e*/) {
  dragging_ = true;
  velocity_ = 0.0f;
}

void ViewerTurntable::OnDrag(const engine::PointerEventData& e) {
  // Dragging right turns the front of the model to the right.
  const float step = -DegreesFor(e.delta.x);
  yaw += step;
  const float dt = runtime().time().unscaledDeltaTime;
  if (dt > 0.0f) velocity_ = step / dt;
  if (target) target->SetLocalRotation(engine::QuaternionFromEuler({0.0f, yaw, 0.0f}));
}

void ViewerTurntable::OnEndDrag(const engine::PointerEventData& /*e*/) {
  dragging_ = false;
}

void ViewerTurntable::Update() {
  if (!target || dragging_ || velocity_ == 0.0f) return;
  const float dt = runtime().time().unscaledDeltaTime;
  yaw += velocity_ * dt;
  // Exponential decay makes the fading independent of the frame rate.
  velocity_ *= std::exp(-damping * dt);
  // The decay alone would not reach zero. With a damping of 12, a glide of 120 degrees per second
  // gets here after about 0.4 s.
  if (std::abs(velocity_) < 1.0f) velocity_ = 0.0f;
  target->SetLocalRotation(engine::QuaternionFromEuler({0.0f, yaw, 0.0f}));
}

}  // namespace kestrabo
