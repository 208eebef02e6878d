/*
 * Start finds and plays the system. Update copies its particles out, moves them and writes them
 * back.
 */
#include "game/panels/ParticleToTarget.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace kestrabo {

void ParticleToTarget::Start() {
  if (!system) system = GetComponent<engine::ParticleSystem>();
  if (!system) {
    SetEnabled(false);
    return;
  }
  system->Play();
}

void ParticleToTarget::Update() {
  if (!system) return;
  if (!system->isPlaying()) {
    // A system not yet seen playing may still have to begin, so the object stays.
    if (started) scene().Destroy(gameObject());
    return;
  }
  started = true;
  count = system->GetParticles(particles.data(), kMaxParticles);
  if (!Target) return;
  const bool local = system->simulationSpace == engine::ParticleSystem::SimulationSpace::Local;
  const engine::Vector3 to = local ? system->transform().InverseTransformPoint(Target->position()) : Target->position();
  for (int i = 0; i < count; ++i) {
    engine::Particle& p = particles[static_cast<size_t>(i)];
    const float pull = std::clamp(AnimCurve.Evaluate(p.ageFraction()), 0.0f, 1.0f);
    // The pull takes a share of the distance left: at 0.5, a particle 100 away is 50 away after
    // one frame, but for its own motion.
    p.position += (to - p.position) * pull;
  }
  system->SetParticles(particles.data(), count);
}

}  // namespace kestrabo
