/*
 * Answers ray, sphere-cast and overlap queries in two phases: the backend's broadphase gathers
 * proxies near the query region, then an exact primitive test on each remaining collider decides.
 * A query checks its input, runs PrepareQuery, lets the backend fill candidates_ through a
 * callback, and walks the result with ForEachCandidateSlot, which filters by layer and trigger
 * flag and opens structure chunks. candidates_ and childScratch_ are members reused by all
 * queries, so a visitor must not start another query on the same world.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/CpuTimer.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {
// The broadphase misses a box whose face a ray runs exactly along (its
// slab test divides by a zero direction component); a hair of padding makes
// such boxes candidates and the exact test below decides.
constexpr float kRayCandidatePad = 1e-4f;
}  // namespace

namespace {

// Longer rays are cut here: the broadphase needs a finite segment.
constexpr float kMaxQueryDistance = 1e6f;

// Returns false for input that cannot form a ray. The negated comparisons also reject NaN, which a
// plain "length <= 1e-12f" would let through. With dir (0, 0, 5) and an infinite maxDistance, unit
// becomes (0, 0, 1) and maxDistance 1e6, so hit distances are in world units whatever the length
// of dir.
bool Direction(const Vector3& dir, float& maxDistance, Vector3& unit) {
  float length = glm::length(dir);
  if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
  unit = dir / length;
  maxDistance = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

void Fill(RaycastHit& hit, const ColliderSlot& s, const Vector3& point, const Vector3& normal, float distance) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = s.collider;
  // A collider without a body reports a null rigidbody.
  hit.rigidbody = s.body ? s.body->rb : nullptr;
  hit.gameObject = s.object;
}

}  // namespace

// The backend hands back a plain void pointer, so the one registered with it must have been a
// ProxyUser pointer for this cast to hold.
void WorldImpl::CollectCandidate(void* self, void* user) {
  static_cast<WorldImpl*>(self)->candidates_.push_back(static_cast<ProxyUser*>(user));
}

void WorldImpl::CollectChild(void* self, int child) {
  static_cast<WorldImpl*>(self)->childScratch_.push_back(child);
}

void WorldImpl::PrepareQuery() {
  if (owner_.autoSyncTransforms)
    Sync();
  else
    Commit();
  // Tested after the sync or commit, so boxes those calls leave stale are refreshed before this
  // query reads them.
  if (aabbsStale_) {
    backend_.UpdateAabbs();
    aabbsStale_ = false;
  }
  candidates_.clear();
}

template <class Visit>
void WorldImpl::ForEachCandidateSlot(Visit&& visit, uint32_t mask, bool triggers, const QueryRegion& region) {
  auto consider = [&](ColliderSlot& s) {
    if (!MaskContains(mask, s.layer) || (s.trigger && !triggers)) return;
    visit(s);
  };
  for (ProxyUser* u : candidates_) {
    switch (u->type) {
      case ProxyUser::Type::Collider:
        consider(*static_cast<ColliderSlot*>(u));
        break;
      case ProxyUser::Type::Body:
        // One body proxy stands for several colliders, which may differ in layer, so each is
        // filtered separately.
        for (ColliderSlot* s : static_cast<BodyRecord*>(u)->solids) consider(*s);
        break;
      case ProxyUser::Type::Structure: {
        // Its children share its layer: a chunk the mask leaves out is not searched.
        auto& c = *static_cast<StructureChunk*>(u);
        // The children are visited below without going through consider, so a chunk must hold only
        // colliders that match its own layer and trigger flag.
        if (!MaskContains(mask, c.layer) || (c.trigger && !triggers)) break;
        // Child indices mean something only within their own chunk, so the list starts empty for
        // each one.
        childScratch_.clear();
        if (region.ray)
          backend_.QueryStructureRay(c.backend, region.from, region.to, region.pad, &CollectChild, this);
        else
          backend_.QueryStructureBox(c.backend, region.from, region.to, &CollectChild, this);
        for (int child : childScratch_) visit(*c.children[static_cast<size_t>(child)]);
        break;
      }
    }
  }
}

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit, uint32_t mask,
                        bool triggers) {
  CpuTimer timer(cpuSeconds_, timing_);
  Vector3 d;
  if (!Direction(dir, maxDistance, d)) return false;
  PrepareQuery();
  const QueryRegion region{origin, origin + d * maxDistance, Vector3(kRayCandidatePad), true};
  backend_.QueryRay(region.from, region.to, region.pad, &CollectCandidate, this);
  const ColliderSlot* best = nullptr;
  float bestT = std::numeric_limits<float>::infinity();
  Vector3 bestNormal(0.0f);
  ForEachCandidateSlot(
      [&](ColliderSlot& s) {
        float t;
        Vector3 n;
        if (!RayPrimitive(WorldShape(s), origin, d, maxDistance, t, n)) return;
        // Equal distances go to the lower id, so the winner does not depend on candidate order:
        // ids 7 and 3 both at 2.0 give 3 either way. bestT starts at infinity, so the first finite
        // hit passes the first test and best is not read while null.
        if (t < bestT || (t == bestT && s.id < best->id)) {
          best = &s;
          bestT = t;
          bestNormal = n;
        }
      },
      mask, triggers, region);
  // On a miss the caller's hit keeps its previous contents.
  if (!best) return false;
  Fill(hit, *best, origin + d * bestT, bestNormal, bestT);
  return true;
}

int WorldImpl::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, std::vector<RaycastHit>& hits,
                          uint32_t mask, bool triggers) {
  CpuTimer timer(cpuSeconds_, timing_);
  // Cleared before the direction check, so a rejected ray does not leave the hits of an earlier
  // call behind.
  hits.clear();
  Vector3 d;
  if (!Direction(dir, maxDistance, d)) return 0;
  PrepareQuery();
  const QueryRegion region{origin, origin + d * maxDistance, Vector3(kRayCandidatePad), true};
  backend_.QueryRay(region.from, region.to, region.pad, &CollectCandidate, this);
  ForEachCandidateSlot(
      [&](ColliderSlot& s) {
        float t;
        Vector3 n;
        if (!RayPrimitive(WorldShape(s), origin, d, maxDistance, t, n)) return;
        RaycastHit h;
        Fill(h, s, origin + d * t, n, t);
        hits.push_back(h);
      },
      mask, triggers, region);
  // Candidates come in a fixed order, so equal distances keep a fixed order too.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& dir, RaycastHit& hit, float maxDistance,
                           uint32_t mask, bool triggers) {
  CpuTimer timer(cpuSeconds_, timing_);
  Vector3 d;
  // A negative or NaN radius is rejected along with a bad direction.
  if (!Direction(dir, maxDistance, d) || !(radius >= 0.0f)) return false;
  PrepareQuery();
  // The segment follows the sphere's centre, so it is widened by the radius: with radius 0.5, a
  // box 0.4 to the side of the path is still a candidate.
  const QueryRegion region{origin, origin + d * maxDistance, Vector3(radius), true};
  backend_.QueryRay(region.from, region.to, region.pad, &CollectCandidate, this);
  const ColliderSlot* best = nullptr;
  float bestT = std::numeric_limits<float>::infinity();
  Vector3 bestPoint(0.0f), bestNormal(0.0f);
  ForEachCandidateSlot(
      [&](ColliderSlot& s) {
        float t;
        Vector3 p, n;
        if (!SphereCastPrimitive(WorldShape(s), origin, d, radius, maxDistance, t, p, n)) return;
        if (t < bestT || (t == bestT && s.id < best->id)) {
          best = &s;
          bestT = t;
          bestPoint = p;
          bestNormal = n;
        }
      },
      mask, triggers, region);
  if (!best) return false;
  // The contact point comes from the exact test; origin + d * bestT, as Raycast uses, would give
  // the sphere's centre instead.
  Fill(hit, *best, bestPoint, bestNormal, bestT);
  return true;
}

int WorldImpl::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, uint32_t mask,
                             bool triggers) {
  CpuTimer timer(cpuSeconds_, timing_);
  results.clear();
  if (!(radius >= 0.0f)) return 0;
  PrepareQuery();
  // The box around the sphere takes in too much at its corners. For radius 2 at the origin, a
  // small collider at (1.9, 1.9, 1.9) is inside the box but about 3.3 away, and the exact test
  // drops it.
  const QueryRegion region{center - Vector3(radius), center + Vector3(radius), Vector3(0.0f), false};
  backend_.QueryAabb(region.from, region.to, &CollectCandidate, this);
  ForEachCandidateSlot(
      [&](ColliderSlot& s) {
        if (SphereOverlapsPrimitive(WorldShape(s), center, radius)) results.push_back(s.collider);
      },
      mask, triggers, region);
  // Results stay in candidate order, not sorted by distance.
  return static_cast<int>(results.size());
}

}  // namespace engine::detail
