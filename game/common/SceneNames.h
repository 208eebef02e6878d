#pragma once

namespace kestrabo {

// The two scenes of the game: the small one the application opens first,
// and the game scene, which the interface also reloads to reset the game.
inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kGameSceneName = "Kestrabo";

}  // namespace kestrabo
