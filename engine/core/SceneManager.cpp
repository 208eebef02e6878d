/*
 * Holds one pending load request and carries it out when ProcessPending is called at the end of a
 * frame. A newer request replaces an older one, and LoadNow does the real work of clearing and
 * rebuilding the scene.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) {
  builders_[name] = std::move(builder);
}

void SceneManager::LoadScene(const std::string& name) {
  pending_ = name;
  pendingOp_ = std::make_shared<AsyncOperation>();
  waitFrames_ = 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  pending_ = name;
  pendingOp_ = std::make_shared<AsyncOperation>();
  // The first ProcessPending only reports 0.5 progress; the next one loads.
  waitFrames_ = 1;
  return pendingOp_;
}

void SceneManager::LoadNow(const std::string& name) {
  auto it = builders_.find(name);
  // An unknown name returns before anything is destroyed, so the current scene stays.
  if (it == builders_.end()) {
    Log::Write("scene", "no scene named " + name);
    return;
  }
  Builder builder = it->second;  // a builder may register scenes
  scene_.DestroyNonSurviving();
  scene_.name = name;
  scene_.BeginConstruction();
  builder(scene_);
  scene_.EndConstruction();
}

void SceneManager::DontDestroyOnLoad(SceneObject& obj) {
  obj.surviveSceneLoad = true;
}

const std::string& SceneManager::activeSceneName() const {
  return scene_.name;
}

void SceneManager::ProcessPending() {
  if (pending_.empty()) return;
  if (waitFrames_ > 0) {
    waitFrames_--;
    pendingOp_->progress = 0.5f;
    return;
  }
  // The request is taken out of the fields first, so a builder can ask for another load without
  // having it wiped afterwards.
  std::string name = std::move(pending_);
  pending_.clear();
  auto op = std::move(pendingOp_);
  LoadNow(name);
  op->progress = 1.0f;
  op->isDone = true;
}

}  // namespace engine
