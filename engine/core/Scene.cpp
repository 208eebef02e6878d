/*
 * Creates, wakes and destroys the objects of a scene. During construction new components wait in a
 * queue that the outermost EndConstruction wakes. Destroy calls only queue their target;
 * ProcessDestroys later carries them out, and whole objects leave through DestroyTree, which keeps
 * objects_ and the stored sceneIndex_ values in step.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime) : runtime_(runtime) {}

Scene::~Scene() {
  DestroyAll();
}

SceneObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(objectName));
  SceneObject& obj = *owned;
  obj.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  // Passing false keeps the local pose, so the new object sits at its parent's origin.
  if (parent) obj.transform().SetParent(parent, false);
  return obj;
}

// The pose is in world space even under a parent. It is set after build, so it replaces what build
// gave the root, and before EndConstruction, so Awake already sees it.
SceneObject& Scene::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  BeginConstruction();
  SceneObject& obj = CreateObject(t.name, parent);
  if (t.build) t.build(obj);
  obj.transform().SetPositionAndRotation(position, rotation);
  EndConstruction();
  return obj;
}

// Without a given pose, the root keeps the local one that build leaves, relative to the parent.
SceneObject& Scene::Instantiate(const Template& t, Transform* parent) {
  BeginConstruction();
  SceneObject& obj = CreateObject(t.name, parent);
  if (t.build) t.build(obj);
  EndConstruction();
  return obj;
}

// Nested constructions only lower the count. It reaches zero before the loop, so an Instantiate
// inside Awake drains the queue itself, and awoken_ stops components from waking twice. Components
// on inactive objects are dropped from the queue here; RefreshActive wakes them once their object
// becomes active.
void Scene::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  // Awake may build more objects; those queue behind and wake in this loop too.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (c->owner_->activeInHierarchy()) c->owner_->AwakeComponent(*c);
  }
  pendingAwake_.clear();
}

void Scene::Destroy(SceneObject& obj) {
  if (obj.destroyPending_) return;
  obj.destroyPending_ = true;
  pendingDestroy_.emplace_back(&obj);
}

void Scene::Destroy(SceneObject& obj, float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Destroy(obj);
    return;
  }
  // Due times are in game time: a delay of 2.5 asked for at 10.0 is due at 12.5.
  delayed_.push_back({Ref<SceneObject>(&obj), runtime_.time().time + delaySeconds});
}

// The same component can be queued twice, since destroyed_ is set only when the destroy runs; by
// then the second Ref tests false and is skipped.
void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  pendingComponentDestroy_.emplace_back(&component);
}

void Scene::ProcessDestroys() {
  if (!delayed_.empty()) {
    double now = runtime_.time().time;
    for (auto& d : delayed_)
      if (d.target && now >= d.at) Destroy(*d.target);
    // Due targets now have destroyPending_ set and sit in the other queue, so their entries go,
    // along with those whose target has died.
    std::erase_if(delayed_, [&](const Delayed& d) { return !d.target || d.target->destroyPending_; });
  }
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    Component* c = pendingComponentDestroy_[i].get();
    if (!c) continue;
    SceneObject& owner = *c->owner_;
    // Set before the refresh so that the component counts as no longer live: OnDisable then comes
    // before OnDestroy. A component that never woke gets neither.
    c->destroyed_ = true;
    owner.RefreshComponent(*c);
    if (c->awoken_) c->OnDestroy();
    auto& list = owner.components_;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
  }
  pendingComponentDestroy_.clear();
  // Destroy callbacks may queue more destroys; they run in this same pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (SceneObject* obj = pendingDestroy_[i].get()) DestroyTree(*obj);
  }
  pendingDestroy_.clear();
}

void Scene::DestroyImmediate(SceneObject& obj) {
  DestroyTree(obj);
}

void Scene::CollectTree(SceneObject& obj, std::vector<SceneObject*>& out) {
  out.push_back(&obj);
  for (Transform* child : obj.transform().children()) CollectTree(child->gameObject(), out);
}

// Works in passes over the whole tree: every component is disabled, then OnDestroy runs while all
// the objects still exist, then the root is unlinked and the storage is freed. CollectTree lists
// parents before children, so walking it backwards frees children first.
void Scene::DestroyTree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  for (SceneObject* o : tree) {
    o->destroying_ = true;
    o->destroyPending_ = true;
    for (auto& c : o->components_) o->RefreshComponent(*c);
  }
  for (SceneObject* o : tree)
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  // Detach the root only; the children go with it.
  if (root.transform().parent()) {
    Transform& t = root.transform();
    auto& siblings = t.parent()->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    t.parent_ = nullptr;
  }
  // Children first so no transform outlives its parent's storage.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    size_t index = (*it)->sceneIndex_;
    std::unique_ptr<SceneObject> doomed = std::move(objects_[index]);
    // The last object fills the gap, so removal needs no shifting: taking B from A, B, C, D leaves
    // A, D, C. The order of objects_ is therefore not the order of creation.
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
    // The children are already freed, so these pointers must not be followed during destruction.
    doomed->transform_.children_.clear();
    doomed.reset();
  }
}

// Only the flag on a root counts; children share its fate. Roots are gathered first because
// DestroyTree reorders objects_.
void Scene::DestroyNonSurviving() {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->surviveSceneLoad) roots.push_back(o.get());
  for (SceneObject* r : roots) DestroyTree(*r);
  pendingDestroy_.clear();
  delayed_.clear();
  state_.Clear();
}

void Scene::DestroyAll() {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent()) roots.push_back(o.get());
  for (SceneObject* r : roots) DestroyTree(*r);
  pendingDestroy_.clear();
  delayed_.clear();
  state_.Clear();
}

SceneObject* Scene::Find(const std::string& objectName) const {
  for (auto& o : objects_)
    if (o->name == objectName) return o.get();
  return nullptr;
}

}  // namespace engine
