/*
 * Drives the engine frame by frame: Run repeats Step, which advances the clocks and then works
 * through systems, components, routines, destroys and scene loads in a fixed order. The stages
 * share time_, whose deltaTime is swapped for the fixed length during fixed steps. The two send
 * methods stand apart from the frame and deliver events to the components that handle them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options) : options_(options), random_(options.seed) {
  scene_ = std::make_unique<Scene>(*this);
  sceneManager_ = std::make_unique<SceneManager>(*scene_);
  start_ = lastFrame_ = std::chrono::steady_clock::now();
}

Runtime::~Runtime() {
  // Objects go first: their components still reach the services while they close.
  scene_->DestroyAll();
  sceneManager_.reset();
  scene_.reset();
  systems_.clear();
}

void Runtime::AdvanceClocks() {
  double dt;
  if (options_.fixedFrameTime > 0.0) {
    dt = options_.fixedFrameTime;
    time_.realtimeSinceStartup += dt;
  } else {
    auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    time_.realtimeSinceStartup = std::chrono::duration<double>(now - start_).count();
  }
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.unscaledTime += dt;
  // The cap applies before scaling: a 0.5 s frame with a 0.1 s maximum and timeScale 2 gives 0.2
  // s. The unscaled values above keep the full 0.5 s.
  double scaled = std::min(dt, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);
  time_.time += scaled;
}

void Runtime::Step() {
  AdvanceClocks();
  for (auto& s : systems_) s->BeginFrame(*this);

  registry_.RunStarts();
  const float frameDelta = time_.deltaTime;
  // Whole fixed steps are taken until fixedTime catches up, and the rest carries over: at time
  // 0.05 with steps of 0.02, two run and 0.01 remains. The 1e-9 keeps rounding from delaying a
  // step that is exactly due.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    registry_.Run(ComponentRegistry::kFixedUpdate);
    time_.inFixedTimeStep = false;
    time_.deltaTime = frameDelta;
  }

  // Fixed steps may have added components since the first call.
  registry_.RunStarts();
  registry_.Run(ComponentRegistry::kUpdate);
  routines_.Tick();
  registry_.Run(ComponentRegistry::kLateUpdate);
  scene_->ProcessDestroys();
  sceneManager_->ProcessPending();

  for (auto& s : systems_) s->EndFrame(*this);
}

void Runtime::Run(int64_t frames) {
  for (int64_t i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Runtime::SendApplicationPause(bool paused) {
  // Collected first because a handler may change the lists being walked; the Refs skip components
  // destroyed meanwhile.
  std::vector<Ref<Component>> targets;
  for (auto& o : scene_->objects())
    for (auto& c : o->components())
      if ((c->handlers() & kHandlesApplicationPause) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (t) t->OnApplicationPause(paused);
}

void Runtime::SendApplicationQuit() {
  std::vector<Ref<Component>> targets;
  for (auto& o : scene_->objects())
    for (auto& c : o->components())
      if ((c->handlers() & kHandlesApplicationQuit) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& t : targets)
    if (t) t->OnApplicationQuit();
}

}  // namespace engine
