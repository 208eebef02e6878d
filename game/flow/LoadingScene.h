#pragma once
#include <functional>
#include <string>

namespace engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

class LoadingCover;

// The scene the application opens first: a bright title card whose intro
// plays while the game scene (`sceneToLoad`) loads.
void BuildLoadingScene(engine::Scene& scene, const std::string& sceneToLoad);

// The title card itself, filling `root` (an interface rectangle); returns
// the title, which the intro grows in.
engine::RectTransform& BuildLoadingCard(engine::Scene& scene, engine::Transform* root);

// The same card over the whole game scene, on top of its interface at
// `canvasRoot`: it stays while the game scene makes its first level and
// fades away once `ready` says the level stands. Call inside a scene
// construction, after the rest of the interface.
LoadingCover& AddLoadingCover(engine::Scene& scene, engine::Transform* canvasRoot, std::function<bool()> ready);

}  // namespace kestrabo
