#pragma once
#include <string>

namespace engine {
class Scene;
}

namespace kestrabo {

// The scene the application opens first: a bright title card whose intro
// starts loading `sceneToLoad` (the game scene).
void BuildLoadingScene(engine::Scene& scene, const std::string& sceneToLoad);

}  // namespace kestrabo
