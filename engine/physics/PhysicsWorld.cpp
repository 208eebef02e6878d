/*
 * Holds the layer names and the layer collision matrix, and hands stepping, transform syncing and
 * queries to impl_. Queries first reduce their trigger option to a yes or no through HitsTriggers.
 * A layer pair that really changes is reported to impl_, while renaming a layer touches only the
 * name table.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld() {
  layerNames_[0] = "Default";
  // Until renamed, each layer can be found by its number: "Layer 5" gives 5.
  for (int i = 1; i < kLayerCount; ++i) layerNames_[static_cast<size_t>(i)] = "Layer " + std::to_string(i);
  // Bit b of row a means layers a and b collide, so at first every pair does.
  matrix_.fill(kAllLayers);
  impl_ = std::make_unique<detail::WorldImpl>(*this);
}

// The bodies and colliders still registered forget this world.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
  // The world is made on first request; later calls find it in the runtime.
  if (!runtime.hasPhysics()) runtime.SetPhysics(std::make_shared<PhysicsWorld>());
  return runtime.physics();
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  // Names need not be unique: the lowest layer with a matching name wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string kNone;
  if (layer < 0 || layer >= kLayerCount) return kNone;
  return layerNames_[static_cast<size_t>(layer)];
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  assert(layer >= 0 && layer < kLayerCount);
  if (layer < 0 || layer >= kLayerCount) return;
  layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  // An unknown name gives -1, for which LayerBit returns 0, so it adds nothing. Names of layers 0
  // and 5 give 1 | 32 = 33.
  for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
  return mask;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount);
  // The assert is gone in NDEBUG builds; this still keeps a bad layer from indexing outside the
  // matrix.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // Both rows are written to keep the matrix symmetric, since GetIgnoreLayerCollision reads only
  // the first layer's row. With a equal to b, both references name the same row and the same bit
  // is written twice.
  uint32_t& rowA = matrix_[static_cast<size_t>(a)];
  uint32_t& rowB = matrix_[static_cast<size_t>(b)];
  uint32_t beforeA = rowA, beforeB = rowB;
  if (ignore) {
    rowA &= ~LayerBit(b);
    rowB &= ~LayerBit(a);
  } else {
    rowA |= LayerBit(b);
    rowB |= LayerBit(a);
  }
  // Repeating a setting already in force leaves both rows as they were and skips the notification.
  if (rowA != beforeA || rowB != beforeB) impl_->FiltersChanged();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer out of range counts as not ignored.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return !MaskContains(matrix_[static_cast<size_t>(a)], b);
}

void PhysicsWorld::Simulate(float dt) {
  impl_->Simulate(dt);
}
void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  return impl_->Raycast(origin, direction, maxDistance, hit, layerMask, HitsTriggers(triggers));
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::vector<RaycastHit>& hits, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return impl_->RaycastAll(origin, direction, maxDistance, hits, layerMask, HitsTriggers(triggers));
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return impl_->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, HitsTriggers(triggers));
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
  return impl_->OverlapSphere(center, radius, results, layerMask, HitsTriggers(triggers));
}

void PhysicsWorld::GetColliders(std::vector<Collider*>& out) const {
  impl_->GetColliders(out);
}

double PhysicsWorld::cpuSeconds() const {
  return impl_->cpuSeconds();
}

PhysicsStats PhysicsWorld::Stats() const {
  return impl_->Stats();
}

}  // namespace engine
