/*
 * Spawns, moves and retires particles on the CPU. Play resets the clock and fires the bursts due
 * at once; Update then feeds the frame's time to Simulate, which ages the live particles first and
 * emits new ones after. Each new particle goes through EmitOne, which draws its values from the
 * system's own random stream. playing_ and emitting_ are separate, because particles live on after
 * emission ends. ColorAt and SizeAt work out the current look from a particle's age without
 * changing it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

ParticleSystem::~ParticleSystem() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

void ParticleSystem::OnEnable() {
  if (!registeredWith_ && runtime().hasRenderer()) runtime().renderer().Add(*this);
}

void ParticleSystem::OnDisable() {
  if (registeredWith_) registeredWith_->Remove(*this);
}

void ParticleSystem::Awake() {
  if (!seeded_) {
    // An own stream, so effects never shift the game's shared random
    // sequence, yet the same seed gives the same effect.
    uint32_t h = runtime().seed() * 2654435761u;
    h ^= static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name));
    h ^= static_cast<uint32_t>(runtime().time().frameCount) * 40503u;
    Vector3 p = transform().position();
    // Positions count in thousandths of a unit, so 1.5 enters as 1500 and systems started in the
    // same frame at different places get different streams.
    h ^= static_cast<uint32_t>(std::lround(p.x * 1000.0f)) * 73856093u ^
         static_cast<uint32_t>(std::lround(p.y * 1000.0f)) * 19349663u ^
         static_cast<uint32_t>(std::lround(p.z * 1000.0f)) * 83492791u;
    random_.InitState(h);
    seeded_ = true;
  }
}

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() {
  const Time& t = runtime().time();
  Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Play() {
  // A system that has stopped emitting but still has live particles passes this test and starts
  // over, keeping those particles.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitAccumulator_ = 0.0f;
  nextBurst_ = 0;
  // nextBurst_ only walks forwards, so the bursts must be in time order. The stable sort keeps
  // bursts with equal times in the order they were added.
  std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  // Bursts at time 0 show in the frame Play is called.
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0.0f) Emit(bursts[nextBurst_++].count);
}

// Without clear, the live particles stay and Simulate goes on moving them until they expire.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

// Particles beyond maxParticles are dropped, not kept for later.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Particle p;
  Vector3 dir(0.0f, 1.0f, 0.0f);
  Vector3 pos(0.0f);
  switch (shape) {
    case Shape::Point:
      dir = random_.onUnitSphere();
      break;
    case Shape::Sphere:
    case Shape::Hemisphere: {
      pos = random_.insideUnitSphere() * shapeRadius;
      dir = glm::length(pos) > 1e-6f ? glm::normalize(pos) : random_.onUnitSphere();
      if (shape == Shape::Hemisphere) {
        // Position and direction are mirrored together, so the particle still flies away from the
        // centre.
        pos.y = std::abs(pos.y);
        dir.y = std::abs(dir.y);
      }
      break;
    }
    case Shape::Cone: {
      float a = glm::radians(std::clamp(coneAngle, 0.0f, 89.0f));
      float theta = random_.Range(0.0f, 6.2831853f);
      // The square root spreads start points evenly over the disc: a quarter of the draws fall
      // within half the radius, which is a quarter of the area.
      float r = std::sqrt(random_.value());
      // Directions spread evenly inside the cone around +y.
      float cosMax = std::cos(a);
      // Equal steps in cosine cover equal areas of a sphere, so drawing cz evenly avoids crowding
      // at the axis. A coneAngle of 60 draws cz from 0.5 to 1.
      float cz = random_.Range(cosMax, 1.0f);
      float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
      dir = Vector3(sz * std::cos(theta), cz, sz * std::sin(theta));
      pos = Vector3(std::cos(theta) * r * shapeRadius, 0.0f, std::sin(theta) * r * shapeRadius);
      break;
    }
  }
  float speed = random_.Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
  p.velocity = dir * speed;
  p.position = pos;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(p.velocity);
  }
  // The floor makes a lifetime setting of 0 give 0.001 seconds, so startLifetime is never zero
  // here. The min and max settings may be given in either order.
  p.startLifetime = std::max(
      1e-3f, random_.Range(std::min(startLifetimeMin, startLifetimeMax), std::max(startLifetimeMin, startLifetimeMax)));
  p.remainingLifetime = p.startLifetime;
  p.startSize = random_.Range(std::min(startSizeMin, startSizeMax), std::max(startSizeMin, startSizeMax));
  p.startColor = Color::LerpUnclamped(startColorA, startColorB, random_.value());
  p.rotation = startRotationMax != 0.0f ? random_.Range(-startRotationMax, startRotationMax) : 0.0f;
  p.angularVelocity = angularVelocityMax != 0.0f ? random_.Range(-angularVelocityMax, angularVelocityMax) : 0.0f;
  p.randomSeed = random_.NextUInt();
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(seconds > 0.0f)) return;
  // Age, move and retire the live particles.
  const float fall = kGravity * gravityModifier * seconds;
  // This form stays between 0 and 1 for any step, so drag cannot reverse a particle: drag 4 over
  // 0.5 s gives 1/3, where 1 - drag * seconds would give -1.
  const float slow = 1.0f / (1.0f + std::max(0.0f, drag) * seconds);
  Vector3 down(0.0f, -1.0f, 0.0f);
  if (simulationSpace == SimulationSpace::Local) down = transform().InverseTransformDirection(down);
  for (Particle& p : particles_) {
    p.remainingLifetime -= seconds;
    p.velocity += down * fall;
    p.velocity *= slow;
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  // Done before emitting, so expired particles free their places under maxParticles for this
  // step's new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

  if (emitting_) {
    float before = time_;
    time_ += seconds;
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
    if (rateOverTime > 0.0f) {
      // Only time inside the duration counts. With duration 1, a step from 0.9 to 1.2 has a span
      // of 0.1.
      float span = std::min(time_, std::max(duration, 0.0f)) - before;
      emitAccumulator_ += std::max(0.0f, span) * rateOverTime;
      // The fraction is carried over, so low rates still emit: 2.5 gives two particles now and
      // leaves 0.5 for the next step.
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    if (time_ >= duration) {
      if (loop && duration > 0.0f) {
        time_ = std::fmod(time_, duration);
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) Emit(bursts[nextBurst_++].count);
      } else {
        emitting_ = false;
      }
    }
  }
  // The effect counts as playing until its last particle is gone, not just until emission ends.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(Particle* out, int capacity) const {
  int n = std::min(capacity, static_cast<int>(particles_.size()));
  if (n <= 0 || !out) return 0;
  std::copy_n(particles_.begin(), n, out);
  return n;
}

// Overwrites from the front and appends the rest up to maxParticles; existing particles past count
// are untouched. Handing one back with remainingLifetime 0 removes it.
void ParticleSystem::SetParticles(const Particle* in, int count) {
  if (!in || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    auto idx = static_cast<size_t>(i);
    if (idx < particles_.size())
      particles_[idx] = in[i];
    else if (static_cast<int>(particles_.size()) < maxParticles)
      particles_.push_back(in[i]);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  Color c = p.startColor;
  if (colorOverLifetime.empty()) return c;
  // SetParticles can store more time left than startLifetime, which makes the age negative, so it
  // is clamped.
  float a = std::clamp(p.ageFraction(), 0.0f, 1.0f);
  const ColorKey* lo = &colorOverLifetime.front();
  const ColorKey* hi = &colorOverLifetime.back();
  Color k = lo->color;
  if (a <= lo->time) {
    k = lo->color;
  } else if (a >= hi->time) {
    k = hi->color;
  } else {
    // Expects keys in ascending time. Between keys at 0.2 and 0.6, an age of 0.3 blends a quarter
    // of the way. Two keys at the same time have no span, and the test below avoids dividing by
    // it.
    for (size_t i = 0; i + 1 < colorOverLifetime.size(); ++i) {
      const ColorKey& x = colorOverLifetime[i];
      const ColorKey& y = colorOverLifetime[i + 1];
      if (a >= x.time && a <= y.time) {
        float span = y.time - x.time;
        k = Color::LerpUnclamped(x.color, y.color, span > 0.0f ? (a - x.time) / span : 0.0f);
        break;
      }
    }
  }
  return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

float ParticleSystem::SizeAt(const Particle& p) const {
  if (sizeOverLifetime.length() == 0) return p.startSize;
  // A curve that dips below zero gives size 0 rather than a negative size.
  return p.startSize * std::max(0.0f, sizeOverLifetime.Evaluate(std::clamp(p.ageFraction(), 0.0f, 1.0f)));
}

}  // namespace engine
