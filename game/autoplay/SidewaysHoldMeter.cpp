/*
 * Follows launched projectiles until they hit or vanish, and marks a flight as held when its
 * sideways speed says it should move but its position hardly does. Launched opens a record,
 * LateUpdate samples and judges it, and Close adds it to the run's totals once, on contact or when
 * the component is destroyed.
 */
#include "game/autoplay/SidewaysHoldMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/autoplay/RunStats.h"
#include "game/shooting/ProjectileController.h"

namespace kestrabo {

void SidewaysHoldMeter::Launched(ProjectileController& projectile) {
  Flight f;
  f.projectile = &projectile;
  // Across the launch direction, in the horizontal.
  engine::Vector3 ahead = projectile.transform().Forward();
  ahead.y = 0.0f;
  // A launch straight up or down leaves nothing to normalize, so the flight keeps its default
  // side, +X.
  if (glm::length(ahead) > 1e-6f) f.side = glm::normalize(glm::cross(engine::Vector3(0.0f, 1.0f, 0.0f), ahead));
  if (viewPivot) f.view = viewPivot->rotation();
  f.launched = time().frameCount;
  flights_.push_back(std::move(f));
}

void SidewaysHoldMeter::Close(const Flight& f) {
  if (!stats) return;
  SoakFindings::SidewaysHold& s = stats->findings.sideways;
  ++s.projectiles;
  if (f.held) ++s.held;
  if (f.turned) ++s.turnedInFlight;
  if (f.held && f.turned) ++s.heldTurnedInFlight;
}

void SidewaysHoldMeter::LateUpdate() {
  const int64_t frame = time().frameCount;
  size_t kept = 0;
  for (size_t i = 0; i < flights_.size(); ++i) {
    Flight& f = flights_[i];
    ProjectileController* p = f.projectile.get();
    if (!p || p->hitted || !p->RBD) {
      Close(f);
      continue;
    }
    // Its body has been through a step by now: reading its velocity asks
    // the physics world for nothing pending.
    if (frame - f.launched >= 2) {
      // The dot is the cosine of half the angle turned since launch, so 0.99999 lets about half a
      // degree pass; the absolute value is there because q and -q are the same rotation.
      if (viewPivot && std::abs(glm::dot(viewPivot->rotation(), f.view)) < 0.99999f) f.turned = true;
      // Sideways is across the plane the flight is held in, where the
      // projectile has one; across its launch direction otherwise.
      engine::Vector3 side = f.side;
      if (p->myPlane.normal.y < 0.5f && p->myPlane.normal.y > -0.5f) side = p->myPlane.normal;
      f.window.push_back(
          {glm::dot(p->transform().position(), side), glm::dot(p->RBD->velocity(), side), time().deltaTime});
      if (static_cast<int>(f.window.size()) > windowFrames) f.window.erase(f.window.begin());
      if (static_cast<int>(f.window.size()) == windowFrames && !f.held) {
        float slowest = 1e30f, carried = 0.0f;
        // The first sample's dt covers motion from before the window, so the sum starts at the
        // second.
        for (size_t k = 1; k < f.window.size(); ++k) {
          slowest = std::min(slowest, std::abs(f.window[k].speed));
          carried += std::abs(f.window[k].speed) * f.window[k].dt;
        }
        const float moved = std::abs(f.window.back().side - f.window.front().side);
        // At 3 units a second and 60 frames a second, 7 steps carry 0.35, so moving less than
        // 0.035 counts as held.
        if (slowest > minSidewaysSpeed && moved < stillShare * carried) f.held = true;
      }
    }
    if (kept != i) flights_[kept] = std::move(f);
    ++kept;
  }
  flights_.resize(kept);
}

void SidewaysHoldMeter::OnDestroy() {
  for (const Flight& f : flights_) Close(f);
  flights_.clear();
}

}  // namespace kestrabo
