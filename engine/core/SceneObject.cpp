/*
 * Moves components between waiting, awake and live as their object changes. New components,
 * activation and parent changes all end in RefreshComponent, which compares the wanted state with
 * live_ and acts only on a difference.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(*this) {}

SceneObject::~SceneObject() {
  // Components go in reverse order of addition, so later ones can rely on earlier ones.
  while (!components_.empty()) components_.pop_back();
}

Runtime& SceneObject::runtime() const {
  return scene_.runtime();
}

void SceneObject::OnComponentAdded(Component& c) {
  if (scene_.underConstruction()) {
    scene_.QueueAwake(c);
    return;
  }
  if (activeInHierarchy_) AwakeComponent(c);
}

void SceneObject::AwakeComponent(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  // Set before Awake so that a change of active state inside it cannot wake the component again.
  c.awoken_ = true;
  c.Awake();
  RefreshComponent(c);
}

void SceneObject::RefreshComponent(Component& c) {
  bool shouldLive = c.awoken_ && !c.destroyed_ && c.enabled_ && activeInHierarchy_ && !destroying_;
  if (shouldLive == c.live_) return;
  // Updated before the callbacks, so a nested refresh sees the new state and does not repeat them.
  c.live_ = shouldLive;
  Runtime& rt = runtime();
  if (shouldLive) {
    rt.registry().Add(c);
    c.OnEnable();
  } else {
    rt.registry().Remove(c);
    c.OnDisable();
    // Comes after OnDisable so that routines started there are stopped too.
    rt.routines().StopAll(&c);
  }
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActive();
}

void SceneObject::OnParentChanged() {
  RefreshActive();
}

void SceneObject::RefreshActive() {
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  // Stops the walk where nothing changes: when a parent turns on, a child whose own flag is off
  // stays inactive, and its subtree is left alone.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now && !c.awoken_ && !scene_.underConstruction())
      AwakeComponent(c);
    else
      RefreshComponent(c);
  }
  for (size_t i = 0; i < transform_.children().size(); ++i) transform_.children()[i]->gameObject().RefreshActive();
}

}  // namespace engine
