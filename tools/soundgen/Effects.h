#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/detail/Dsp.h"

namespace kestrabo::soundgen {

// One pool of interchangeable effect clips, named like the game's sound
// effect kinds.
struct EffectPool {
  std::string name;
  std::vector<Buffer> clips;
};

// The sixteen pools, in the order of the game's effect kinds.
std::vector<std::string> EffectPoolNames();
EffectPool MakeEffectPool(const std::string& name);

}  // namespace kestrabo::soundgen
