#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace kestrabo {

// Turns the viewed model about the vertical axis as the player swipes
// sideways anywhere on the screen; it glides on briefly after a release.
// Sits on a full-screen, invisible interface target.
class ViewerTurntable : public engine::Component {
 public:
  engine::Transform* target = nullptr;
  float degreesPerInch = 90.0f;  // how far one inch of swipe turns the model
  float yaw = 0.0f;              // degrees, where the model is heading
  float damping = 12.0f;         // how fast the glide after a release stops, 1/s

  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
  void Update() override;

  float velocity() const { return velocity_; }

 private:
  float DegreesFor(float pixels) const;
  float velocity_ = 0.0f;  // degrees per second
  bool dragging_ = false;
};

}  // namespace kestrabo
