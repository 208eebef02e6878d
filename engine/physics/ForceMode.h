#pragma once

namespace engine {

// How Rigidbody::AddForce / AddTorque read their vector.
enum class ForceMode {
  Force,           // mass-scaled, spread over the next step (newtons)
  Acceleration,    // spread over the next step, ignores mass
  Impulse,         // mass-scaled, applied at once
  VelocityChange,  // applied at once, ignores mass
};

}  // namespace engine
