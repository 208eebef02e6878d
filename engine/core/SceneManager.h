#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Scene;
class SceneObject;

// The progress of an asynchronous scene load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
};

// Scenes are registered builders. Loading one destroys every object not
// marked to survive, then runs the builder in the same scene.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Scene& scene) : scene_(scene) {}

  void Register(const std::string& name, Builder builder);
  bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }

  // Loads at the end of the current frame.
  void LoadScene(const std::string& name);
  // Loads over the next frames; isDone turns true once the scene is built.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads now; for start-up outside a frame.
  void LoadNow(const std::string& name);

  static void DontDestroyOnLoad(SceneObject& obj);
  const std::string& activeSceneName() const;

  // Frame driver: carries out a pending load.
  void ProcessPending();

 private:
  Scene& scene_;
  std::map<std::string, Builder> builders_;
  std::string pending_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  int waitFrames_ = 0;
};

}  // namespace engine
