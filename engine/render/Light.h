#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Renderer;

// The scene's directional light: it shines along its transform's forward
// axis. With none in the scene the renderer uses a soft default sun.
// Ambient light comes from a sky / ground hemisphere.
class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 0.75f;
  Color ambientSkyColor{0.68f, 0.74f, 0.85f, 1.0f};
  Color ambientGroundColor{0.52f, 0.48f, 0.42f, 1.0f};
  float shadowStrength = 0.55f;  // 0 = no shadow, 1 = black shadow
  float shadowDistance = 12.0f;  // half the size of the area the shadow map covers

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

 private:
  friend class Renderer;
  Renderer* registeredWith_ = nullptr;
};

}  // namespace engine
