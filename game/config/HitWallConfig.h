#pragma once

namespace kestrabo {

// The hit wall that can stand inside the model behind a hit point.
struct HitWallConfig {
  float MinLocalHitValue = 0.3f;  // wall depth at power 0, fraction of the model's depth, 0..1
  float MaxLocalHitValue = 0.7f;  // wall depth at full relative power, MinLocalHitValue..1
  bool active = false;            // nothing places the wall during play, so it starts hidden

  friend bool operator==(const HitWallConfig&, const HitWallConfig&) = default;
};

}  // namespace kestrabo
