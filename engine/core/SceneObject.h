/*
 * Keeps a node's components with its transform and offers typed lookups over them. AddComponent
 * links a component to its owner before the wake-up logic sees it, and the lookups scan
 * components_ in order of addition, following transforms up or down the hierarchy. Scene and
 * Component are friends because they share the private life-cycle state.
 */
#pragma once
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;

// A node of the scene: name, active flag, layer, one Transform and an
// ordered list of components. Owned by its Scene.
class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;

  Scene& scene() const { return scene_; }
  Runtime& runtime() const;
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Kept when another scene is loaded.
  bool surviveSceneLoad = false;
  bool destroyPending() const { return destroyPending_; }

  // The constructor of T runs before owner_ is set, so work that needs the owner belongs in Awake.
  // On an active object outside construction, Awake runs before this returns, so fields set
  // through the returned reference come too late for it; during construction they are in time.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    c.owner_ = this;
    c.handlers_ = detail::HandlerMask<T>();
    components_.push_back(std::move(owned));
    OnComponentAdded(c);
    return c;
  }

  // Matches by dynamic_cast, so T may be a base class; the component added first wins, and the
  // result is null if none fits.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  // Searches depth first, starting with this object. An inactive object ends the search of its
  // whole branch unless includeInactive is set.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Appends in the same depth-first order and does not clear `out`, so results of several calls
  // can be gathered.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }

  // Starts at this object and climbs to the root, regardless of active flags.
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Internal: called by Transform when the parent changes.
  void OnParentChanged();

 private:
  friend class Scene;
  friend class Component;

  void OnComponentAdded(Component& c);
  void RefreshActive();
  void RefreshComponent(Component& c);
  void AwakeComponent(Component& c);

  Scene& scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ and the parent's activeInHierarchy_; RefreshActive updates it
  // down the tree.
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  // Set by DestroyTree; from then on no component of this object can become live.
  bool destroying_ = false;
  // Position in the scene's objects_, updated when another removal moves this object, so that
  // removal needs no search.
  size_t sceneIndex_ = 0;
};

// Defined here because the body needs the complete SceneObject.
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
