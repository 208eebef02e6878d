#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Runtime;
namespace detail {
class WorldImpl;
}

// Counts for tests, benchmarks and the debug overlay.
struct PhysicsStats {
  int collisionObjects = 0;  // objects inside the collision pipeline
  int simulatedBodies = 0;   // rigid bodies with at least one enabled collider
  int fakeMotionBodies = 0;  // rigid bodies with no enabled collider (integrated cheaply)
  int staticColliders = 0;   // enabled colliders without a body, structural ones included
  int structureChunks = 0;   // chunks holding the structural ones
  int overlappingPairs = 0;  // broadphase pairs
  int touchingPairs = 0;     // collider pairs in contact after the last step
  // Processor time of the calling thread spent in the world's steps,
  // commits, syncs and queries since it was made, in seconds.
  double cpuSeconds = 0.0;
};

// The rigid-body world of one Runtime (runtime.physics()). It never advances
// by itself: Simulate(dt) is the only way time passes in it.
//
// Layers: 32 named layers (object layers 0..31) and a symmetric collision
// matrix; every pair of layers collides until IgnoreLayerCollision says
// otherwise. A changed matrix or object layer takes effect at the next
// step or query, also for pairs already touching.
//
// Contacts: after each step, OnCollisionEnter (solid pairs, with contact
// points) and OnTriggerEnter (pairs with a trigger) are sent once when a
// collider pair begins touching, to both sides: to the live components of
// each collider's object and, when the collider belongs to a body on
// another object, of the body's object too. At least one side must be a
// dynamic body for a collision, or any body for a trigger; static and
// kinematic colliders do not report to each other. A pair that stops
// touching (or whose collider was disabled) reports again when it touches
// again. Events whose collider was disabled by an earlier event of the same
// step are dropped.
//
// Registration is cheap: enabling or disabling colliders and adding or
// removing bodies is gathered and applied in one batch before the next step
// or query, so a level reset that removes hundreds of bodies in one frame
// costs one pass over the contact pairs, not one per body.
class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The runtime's world, attached on first use. Attach a world of your own
  // before building the scene: components registered with a world that is
  // replaced stay out of physics until they are enabled again.
  static PhysicsWorld& Of(Runtime& runtime);

  // --- layers ---
  // Layer 0 is "Default", layer i is "Layer i" until renamed. -1 when unknown.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  void SetLayerName(int layer, std::string name);
  // Mask of the named layers; unknown names add nothing.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // The layers that `layer` collides with.
  uint32_t GetLayerCollisionMask(int layer) const { return matrix_[static_cast<size_t>(layer & 31)]; }

  // --- simulation ---
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g) { gravity_ = g; }
  // Advances the world by exactly one step of `dt` seconds (no sub-steps,
  // no interpolation); dt <= 0 only synchronises. Transforms changed by
  // code go in first; moved bodies are written back after; then the
  // contact callbacks run.
  void Simulate(float dt);
  // Pushes transform changes into the world now (Simulate and, with
  // autoSyncTransforms, every query do this themselves).
  void SyncTransforms();
  bool autoSyncTransforms = true;

  // --- queries (layer masks select the colliders' layers) ---
  bool queriesHitTriggers = true;
  // The nearest collider along the ray within maxDistance. A ray starting
  // inside a collider does not hit that collider.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask = kAllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, triggers);
  }
  // Every collider along the ray, nearest first; `hits` is cleared first. Returns the count.
  int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                 uint32_t layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Sweeps a sphere along the ray; the first collider it touches. Colliders
  // that the sphere overlaps at its start are not reported.
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                  uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider touching the sphere, in a stable order; `results` is
  // cleared first and filled without other allocation. Returns the count.
  int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                    uint32_t layerMask = kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Commits pending registration changes first, so that the counts are exact.
  PhysicsStats Stats() const;
  // PhysicsStats::cpuSeconds without the commit, for timing frames from
  // outside without moving their work.
  double cpuSeconds() const;

  // Structural static colliders (Collider::SetStructural) are chunked by
  // the cube of world space, of this edge, that holds their centre. Read
  // when a collider joins a chunk.
  float structureChunkSize = 0.4f;

  // Every collider registered with the world (enabled on an active object),
  // `out` cleared first: those of bodies in the order the bodies came, then
  // the static ones. For checks that whatever collides is accounted for.
  void GetColliders(std::vector<Collider*>& out) const;

 private:
  friend class detail::WorldImpl;
  friend class Collider;
  friend class Rigidbody;

  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }

  std::array<std::string, kLayerCount> layerNames_;
  std::array<uint32_t, kLayerCount> matrix_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace engine
