#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/random/Random.h"
#include "engine/render/Particle.h"

namespace engine {

class Mesh;
class Material;
class Renderer;

// Bursts and streams of short-lived particles, simulated on game time (or
// real time) in its Update, so effects and the code that steers particles
// behave the same in headless runs. Drawn as camera-facing soft dots, or as
// small meshes (confetti, coins) through the instanced path.
class ParticleSystem : public Component {
 public:
  enum class Shape { Point, Sphere, Hemisphere, Cone };
  enum class SimulationSpace { World, Local };
  enum class RenderMode { Billboard, Mesh };
  struct Burst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
  };
  struct ColorKey {
    float time = 0.0f;  // 0..1 of the particle's life
    Color color = Color::White();
  };

  // Emission.
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  float rateOverTime = 0.0f;  // particles per second while emitting
  std::vector<Burst> bursts;
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  SimulationSpace simulationSpace = SimulationSpace::World;

  // Start values: uniform between the two ends.
  float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
  float startSpeedMin = 1.0f, startSpeedMax = 1.0f;
  float startSizeMin = 0.1f, startSizeMax = 0.1f;
  Color startColorA = Color::White(), startColorB = Color::White();
  float startRotationMax = 0.0f;    // degrees, random in [-max, max]
  float angularVelocityMax = 0.0f;  // degrees per second, random in [-max, max]

  // Motion.
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  float drag = 0.0f;             // v' = v / (1 + drag dt)

  // Emitter shape, in the object's space; particles start moving outwards.
  Shape shape = Shape::Sphere;
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;  // degrees, around the object's up axis

  // Over the particle's life: colour keys (multiplied with the start colour,
  // empty = constant) and a size multiplier curve (no keys = 1).
  std::vector<ColorKey> colorOverLifetime;
  AnimationCurve sizeOverLifetime;

  // Look.
  RenderMode renderMode = RenderMode::Billboard;
  std::shared_ptr<Mesh> mesh;          // for RenderMode::Mesh
  std::shared_ptr<Material> material;  // none = soft round dot / plain lit mesh

  void Play();
  // Stops emitting; the particles alive finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  // Advances the system by `seconds` (what Update does each frame).
  void Simulate(float seconds);

  // True from Play until Stop, or until a non-looping system has emitted its
  // whole duration and its last particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  // Copies up to `capacity` live particles out; returns how many.
  int GetParticles(Particle* out, int capacity) const;
  // Writes `count` particles back over the first live ones; a particle given
  // a remaining lifetime of 0 or less dies. Extra ones are appended (up to
  // maxParticles), and live particles beyond `count` are kept.
  void SetParticles(const Particle* in, int count);
  const std::vector<Particle>& particles() const { return particles_; }

  // The colour and size multiplier at a life fraction (0 = birth, 1 = death).
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void Awake() override;
  // Plays on the first frame when playOnAwake, so set-up done after
  // AddComponent still counts.
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

 private:
  friend class Renderer;
  void EmitOne();

  Renderer* registeredWith_ = nullptr;
  int slot_ = -1;

  std::vector<Particle> particles_;
  Random random_;
  float time_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool seeded_ = false;
};

}  // namespace engine
