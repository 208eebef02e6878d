/*
 * Mirrors a particle system's live list into a pool of images once a frame. Image i shows particle
 * i, so an image belongs to a list position and not to one particle. The pool grows to the largest
 * count seen, and images past the current count are switched off.
 */
#include "game/panels/UIParticleView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/UiBuild.h"

namespace kestrabo {

void UIParticleView::Start() {
  if (!system) system = GetComponent<engine::ParticleSystem>();
}

void UIParticleView::LateUpdate() {
  if (!system) return;
  const std::vector<engine::Particle>& live = system->particles();
  while (images_.size() < live.size()) {
    engine::RectTransform& r =
        detail::UiRect(scene(), "Piece", &transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    images_.push_back(&detail::UiImage(r, engine::Color::White(), cornerRadius, sprite));
  }
  for (size_t i = 0; i < images_.size(); ++i) {
    engine::Image& image = *images_[i];
    const bool shown = i < live.size();
    // Switched only on a change; with 5 images and 3 particles, the last two go off.
    if (image.gameObject().activeSelf() != shown) image.gameObject().SetActive(shown);
    if (!shown) continue;
    const engine::Particle& p = live[i];
    const float size = system->SizeAt(p);
    auto* rect = image.GetComponent<engine::RectTransform>();
    // Size is the width: 10 with an aspect of 1.5 gives 10 by 15.
    rect->sizeDelta = {size, size * aspect};
    engine::Transform& t = image.transform();
    t.SetLocalPosition(p.position);
    t.SetLocalRotation(engine::QuaternionFromEuler(engine::Vector3(0.0f, 0.0f, p.rotation)));
    image.color = system->ColorAt(p);
  }
}

}  // namespace kestrabo
