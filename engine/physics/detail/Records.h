#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/detail/Geometry.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::detail {

struct BackendObject;
struct BodyRecord;
struct StructureChunk;

// What a backend object points back at.
struct ProxyUser {
  enum class Type : uint8_t { Collider, Body, Structure };
  explicit ProxyUser(Type t) : type(t) {}
  Type type;
};

// One registered (enabled, active) collider.
struct ColliderSlot : ProxyUser {
  ColliderSlot() : ProxyUser(Type::Collider) {}

  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Transform* transform = nullptr;
  BodyRecord* body = nullptr;        // the body it moves with, or nullptr when static
  BackendObject* backend = nullptr;  // its own object: a static collider or a body's trigger
  StructureChunk* chunk = nullptr;   // the chunk holding a structural static
  int child = -1;                    // its index among the chunk's children
  // Shape in world space for a static collider, in the body's space otherwise;
  // sizes are always world-scaled.
  Primitive shape;
  uint32_t id = 0;         // new for every registration: keys contact pairs
  uint32_t version = ~0u;  // transform version the shape was computed from
  int layer = -1;
  int staticIndex = -1;  // in WorldImpl::statics_
  bool trigger = false;
  bool structural = false;  // read from the collider at registration
  bool queued = false;      // in WorldImpl::pendingStatics_
  bool dead = false;        // unregistered; freed at the next commit
};

// Structural static colliders of one region that share their layer and
// filter, held as one compound in the collision pipeline.
struct StructureChunk : ProxyUser {
  StructureChunk() : ProxyUser(Type::Structure) {}

  uint64_t key = 0;
  std::vector<ColliderSlot*> children;  // by child index
  BackendObject* backend = nullptr;
  int layer = 0;
  uint32_t ignoredLayers = 0;
  bool trigger = false;
  int index = -1;        // in WorldImpl::chunks_
  bool changed = false;  // children came or went since the last commit
  bool shrunk = false;   // children went
};

// One registered rigid body.
struct BodyRecord : ProxyUser {
  BodyRecord() : ProxyUser(Type::Body) {}

  Rigidbody* rb = nullptr;
  SceneObject* object = nullptr;
  Transform* transform = nullptr;
  std::vector<ColliderSlot*> solids;    // compound children, in order
  std::vector<ColliderSlot*> triggers;  // each rides along as its own object
  BackendObject* backend = nullptr;     // set while simulated
  int fakeIndex = -1;                   // set while integrated outside the pipeline
  int simulatedIndex = -1;
  int followedIndex = -1;  // in WorldImpl::followed_ when it has triggers
  int bodyIndex = -1;
  uint32_t version = ~0u;  // transform version of the last pose exchange
  Vector3 position{0.0f};  // pose of a simulated body after the last exchange
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  Vector3 builtScale{1.0f};  // the scale its shape was first made for
  // Force and Acceleration modes wait here for the next step.
  Vector3 linearAcceleration{0.0f};
  Vector3 torque{0.0f};
  Vector3 angularAcceleration{0.0f};
  // A torque impulse given before the body's first commit, when its inertia
  // is not known yet.
  Vector3 torqueImpulse{0.0f};
  Vector3 movePosition{0.0f};
  Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 velocityBeforeStep{0.0f};
  Vector3 inverseInertia{1.0f};  // local, diagonal
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  bool kinematicMoved = false;  // moved by code this step: its transform follows
  bool awake = false;           // was simulated in the current step
  bool dirty = false;           // collider set or kind changed: rebuilt at the next commit
  bool queued = false;          // in WorldImpl::dirtyBodies_
  bool dead = false;
};

// A body with no enabled collider, integrated in a tight loop. Kept dense:
// thousands of falling voxels go through it every step.
struct FakeMotion {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 velocity{0.0f};
  Vector3 angularVelocity{0.0f};
  Transform* transform = nullptr;
  BodyRecord* record = nullptr;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  float maxAngularVelocity = 7.0f;
  float sleepSpeed2 = 0.01f;  // squared speed below which it may sleep
  float sleepTime = 0.0f;
  float sleepDelay = 2.0f;    // seconds at rest before it sleeps
  float factorStep = 0.0f;    // the step length the drag factors were made for
  float linearFactor = 1.0f;  // 1 / (1 + drag * step)
  float angularFactor = 1.0f;
  uint32_t version = ~0u;
  bool useGravity = true;
  bool kinematic = false;
  bool asleep = false;
  bool pending = false;  // forces or moves wait in the record
};

}  // namespace engine::detail
