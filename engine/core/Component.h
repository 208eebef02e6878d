#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Scene;
struct Time;
struct Collision;
class Collider;
struct PointerEventData;

// Which of the optional callbacks a component class overrides; the driver
// only visits components in the lists of the callbacks they override.
enum ComponentHandler : uint32_t {
  kHandlesFixedUpdate = 1u << 0,
  kHandlesUpdate = 1u << 1,
  kHandlesLateUpdate = 1u << 2,
  kHandlesPointerDown = 1u << 3,
  kHandlesPointerUp = 1u << 4,
  kHandlesPointerClick = 1u << 5,
  kHandlesBeginDrag = 1u << 6,
  kHandlesDrag = 1u << 7,
  kHandlesEndDrag = 1u << 8,
  kHandlesApplicationPause = 1u << 9,
  kHandlesApplicationQuit = 1u << 10,
  kHandlesCollisionEnter = 1u << 11,
  kHandlesTriggerEnter = 1u << 12,
};
inline constexpr uint32_t kPointerHandlers =
    kHandlesPointerDown | kHandlesPointerUp | kHandlesPointerClick | kHandlesBeginDrag | kHandlesDrag | kHandlesEndDrag;

// A unit of behaviour attached to a scene object. Lifecycle: Awake (once,
// when first active), OnEnable, Start (before the first Update), the frame
// callbacks while active and enabled, OnDisable, OnDestroy.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Runtime& runtime() const;
  Scene& scene() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine up to its first wait at once; it then belongs to this
  // component and stops when the component is disabled or destroyed or its
  // object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}

  uint32_t handlers() const { return handlers_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class SceneObject;
  friend class ComponentRegistry;
  friend class RoutineScheduler;
  friend class Scene;

  SceneObject* owner_ = nullptr;
  uint32_t handlers_ = 0;
  int32_t phaseSlot_[3] = {-1, -1, -1};
  int32_t startSlot_ = -1;
  int routineCount_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // active and enabled as far as the driver knows
  bool destroyed_ = false;
};

namespace detail {
template <class T>
constexpr uint32_t HandlerMask() {
  uint32_t m = 0;
#define KESTRABO_OVERRIDES(fn, sig, bit) \
  if constexpr (!std::is_same_v<decltype(&T::fn), sig>) m |= bit;
  KESTRABO_OVERRIDES(FixedUpdate, void(Component::*)(), kHandlesFixedUpdate)
  KESTRABO_OVERRIDES(Update, void(Component::*)(), kHandlesUpdate)
  KESTRABO_OVERRIDES(LateUpdate, void(Component::*)(), kHandlesLateUpdate)
  KESTRABO_OVERRIDES(OnPointerDown, void(Component::*)(const PointerEventData&), kHandlesPointerDown)
  KESTRABO_OVERRIDES(OnPointerUp, void(Component::*)(const PointerEventData&), kHandlesPointerUp)
  KESTRABO_OVERRIDES(OnPointerClick, void(Component::*)(const PointerEventData&), kHandlesPointerClick)
  KESTRABO_OVERRIDES(OnBeginDrag, void(Component::*)(const PointerEventData&), kHandlesBeginDrag)
  KESTRABO_OVERRIDES(OnDrag, void(Component::*)(const PointerEventData&), kHandlesDrag)
  KESTRABO_OVERRIDES(OnEndDrag, void(Component::*)(const PointerEventData&), kHandlesEndDrag)
  KESTRABO_OVERRIDES(OnApplicationPause, void(Component::*)(bool), kHandlesApplicationPause)
  KESTRABO_OVERRIDES(OnApplicationQuit, void(Component::*)(), kHandlesApplicationQuit)
  KESTRABO_OVERRIDES(OnCollisionEnter, void(Component::*)(const Collision&), kHandlesCollisionEnter)
  KESTRABO_OVERRIDES(OnTriggerEnter, void(Component::*)(Collider&), kHandlesTriggerEnter)
#undef KESTRABO_OVERRIDES
  return m;
}
}  // namespace detail

}  // namespace engine
