#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateStore.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Runtime;

// Owns every scene object. Objects made while the scene is under
// construction (scene building, Instantiate) wake up only when the
// construction ends, after their fields have been set.
class Scene {
 public:
  explicit Scene(Runtime& runtime);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;
  Runtime& runtime() const { return runtime_; }
  // State of the game that lasts as long as the loaded scene.
  StateStore& state() { return state_; }

  SceneObject& CreateObject(std::string objectName, Transform* parent = nullptr);
  SceneObject& Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                           Transform* parent = nullptr);
  SceneObject& Instantiate(const Template& t, Transform* parent = nullptr);

  // Takes effect at the end of the frame (or after `delaySeconds` of game time).
  void Destroy(SceneObject& obj);
  void Destroy(SceneObject& obj, float delaySeconds);
  void Destroy(Component& component);
  // Destroys at once; for loaders and teardown, not game code.
  void DestroyImmediate(SceneObject& obj);

  SceneObject* Find(const std::string& objectName) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  int objectCount() const { return static_cast<int>(objects_.size()); }

  void BeginConstruction() { constructionDepth_++; }
  void EndConstruction();
  bool underConstruction() const { return constructionDepth_ > 0; }

  // Frame driver: runs the pending and due destroys.
  void ProcessDestroys();
  // Scene loading: destroys every root object not marked to survive.
  void DestroyNonSurviving();
  void DestroyAll();

 private:
  friend class SceneObject;
  struct Delayed {
    Ref<SceneObject> target;
    double at;
  };
  void QueueAwake(Component& c) { pendingAwake_.push_back(&c); }
  void DestroyTree(SceneObject& obj);
  void CollectTree(SceneObject& obj, std::vector<SceneObject*>& out);

  Runtime& runtime_;
  StateStore state_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Ref<SceneObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<Delayed> delayed_;
  std::vector<Component*> pendingAwake_;
  std::vector<SceneObject*> scratch_;
  int constructionDepth_ = 0;
};

}  // namespace engine
