#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace kestrabo {

// Draws a particle system of the interface: the system simulates in its
// object's local space, in canvas units, and each live particle is shown as
// an image of that object, so coins and confetti fly over the panels. The
// images are made as needed and kept for reuse.
class UIParticleView : public engine::Component {
 public:
  engine::ParticleSystem* system = nullptr;  // none: the one on this object
  std::string sprite;                        // "circle", "icon:coin", or empty for a plain rectangle
  float aspect = 1.0f;                       // height over width of each piece
  float cornerRadius = 0.0f;                 // canvas units

  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<engine::Image*> images_;
};

}  // namespace kestrabo
