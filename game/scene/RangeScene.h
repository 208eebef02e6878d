#pragma once
#include <string>

namespace engine {
class Runtime;
}

namespace kestrabo {

// The development view of the shooting: a model of the installed database
// on the voxel pool, with the whole shooting and aiming. `aim` is
// "slingshot" (play it), "cross" (the timing aim) or "demo" (a scripted
// finger pulls the slingshot, for screenshots).
struct RangeScene {
  static constexpr const char* kSceneName = "ShootingRange";
  static bool IsAimMode(const std::string& aim) { return aim == "slingshot" || aim == "cross" || aim == "demo"; }
  static void Register(engine::Runtime& runtime, const std::string& aim, int modelIndex);
};

}  // namespace kestrabo
