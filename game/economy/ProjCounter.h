#pragma once
#include <cstdint>

namespace kestrabo {

// One gun's ammunition counter. Shared by reference between the progress
// record and the gun's button, so a shot or a purchase changes both.
class ProjCounter {
 public:
  bool Activated = false;  // the gun is owned
  int32_t Count = 0;       // shots left; -1 means unlimited
  float RemainTimeNorm = 0.0f;
};

}  // namespace kestrabo
