#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace kestrabo {

// The round grassy platform models stand on, in the game and in the model
// viewer: its top at y = 0, centred on the origin, casting no shadow of its
// own.
engine::SceneObject& BuildLawn(engine::Scene& scene, float radius);

}  // namespace kestrabo
