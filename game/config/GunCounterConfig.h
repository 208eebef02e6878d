#pragma once
#include <cstdint>

namespace kestrabo {

// A gun's ammunition counter as a new player's record holds it.
struct GunCounterConfig {
  bool Activated = false;       // the gun is owned
  int32_t Count = 0;            // shots left, >= 0, or -1 for unlimited
  float RemainTimeNorm = 0.0f;  // used part of a timed shot, 0..1

  friend bool operator==(const GunCounterConfig&, const GunCounterConfig&) = default;
};

}  // namespace kestrabo
