#pragma once
#include <cassert>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateStore.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

class PhysicsWorld;
class AudioSystem;
class Renderer;
class EventSystem;
class Input;
class PlayerPrefs;
class Screen;
class Application;

// Owns one run of the engine: clocks, the random generator, the scene, the
// routine scheduler, the platform services and the game's own state of the
// run (state(); the scene has its own for what a scene load ends). main and
// every test make their own; nothing outlives it, nothing is shared between
// two.
//
// One frame: begin-frame systems (input) -> fixed steps (FixedUpdate) ->
// Update -> routines due -> LateUpdate -> pending destroys -> pending scene
// load -> end-frame systems (audio, render).
class Runtime {
 public:
  struct Options {
    uint32_t seed = 0;
    // Frame length of a headless run; 0 measures real frames instead.
    double fixedFrameTime = 1.0 / 60.0;
  };

  Runtime();
  explicit Runtime(Options options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  ComponentRegistry& registry() { return registry_; }
  Scene& scene() { return *scene_; }
  SceneManager& sceneManager() { return *sceneManager_; }
  // State of the game that survives scene loads and dies with this runtime.
  StateStore& state() { return state_; }
  uint32_t seed() const { return options_.seed; }
  bool headless() const { return options_.fixedFrameTime > 0.0; }

  PhysicsWorld& physics() const { return Get(physics_); }
  AudioSystem& audio() const { return Get(audio_); }
  Renderer& renderer() const { return Get(renderer_); }
  EventSystem& eventSystem() const { return Get(eventSystem_); }
  Input& input() const { return Get(input_); }
  PlayerPrefs& prefs() const { return Get(prefs_); }
  Screen& screen() const { return Get(screen_); }
  Application& application() const { return Get(application_); }
  bool hasPhysics() const { return physics_ != nullptr; }
  bool hasAudio() const { return audio_ != nullptr; }
  bool hasRenderer() const { return renderer_ != nullptr; }
  bool hasEventSystem() const { return eventSystem_ != nullptr; }
  bool hasPrefs() const { return prefs_ != nullptr; }
  bool hasInput() const { return input_ != nullptr; }
  bool hasScreen() const { return screen_ != nullptr; }
  bool hasApplication() const { return application_ != nullptr; }

  void SetPhysics(std::shared_ptr<PhysicsWorld> s) { physics_ = std::move(s); }
  void SetAudio(std::shared_ptr<AudioSystem> s) { audio_ = std::move(s); }
  void SetRenderer(std::shared_ptr<Renderer> s) { renderer_ = std::move(s); }
  void SetEventSystem(std::shared_ptr<EventSystem> s) { eventSystem_ = std::move(s); }
  void SetInput(std::shared_ptr<Input> s) { input_ = std::move(s); }
  void SetPrefs(std::shared_ptr<PlayerPrefs> s) { prefs_ = std::move(s); }
  void SetScreen(std::shared_ptr<Screen> s) { screen_ = std::move(s); }
  void SetApplication(std::shared_ptr<Application> s) { application_ = std::move(s); }
  void AddSystem(std::shared_ptr<RuntimeSystem> system) { systems_.push_back(std::move(system)); }

  // Runs one frame.
  void Step();
  // Runs frames until `frames` have passed or a quit was requested.
  void Run(int64_t frames);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

 private:
  template <class T>
  static T& Get(const std::shared_ptr<T>& p) {
    assert(p && "service not attached to this runtime");
    return *p;
  }
  void AdvanceClocks();

  Options options_;
  Time time_;
  Clock clock_;
  Random random_;
  RoutineScheduler routines_{time_};
  ComponentRegistry registry_;
  StateStore state_;
  std::vector<std::shared_ptr<RuntimeSystem>> systems_;
  std::shared_ptr<PhysicsWorld> physics_;
  std::shared_ptr<AudioSystem> audio_;
  std::shared_ptr<Renderer> renderer_;
  std::shared_ptr<EventSystem> eventSystem_;
  std::shared_ptr<Input> input_;
  std::shared_ptr<PlayerPrefs> prefs_;
  std::shared_ptr<Screen> screen_;
  std::shared_ptr<Application> application_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastFrame_;
  bool quitRequested_ = false;
};

}  // namespace engine
