#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "game/tween/Animate.h"
#include "game/tween/detail/RunningTime.h"

namespace kestrabo::testing {

// A component that only hosts routines.
class Host : public engine::Component {};

// A runtime with a frame of 1/16 s (exact in binary, so counts of frames
// per duration are exact) and one host. One frame has already run, so the
// frame time is set when a test starts its first routine.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 16.0;

  TweenTest() : runtime(engine::Runtime::Options{0, kFrame}) { runtime.Step(); }

  engine::SceneObject& MakeObject(const std::string& name, engine::Transform* parent = nullptr) {
    return runtime.scene().CreateObject(name, parent);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step();
  }
  int64_t frame() const { return runtime.time().frameCount; }

  engine::Runtime runtime;
  Host& host = MakeObject("host").AddComponent<Host>();
};

// Records every value a setter receives.
template <class T>
struct Recorder {
  std::vector<T> values;
  std::function<void(T)> Setter() {
    return [this](T v) { values.push_back(v); };
  }
};

// An animation object that logs when its runs start and end; each run
// lasts `frames` frames.
class Probe : public Animate {
 public:
  struct Event {
    int id;
    char what;  // 's' start, 'e' end, 'r' reset
    int64_t frame;
    double realTime;
  };

  Probe(std::vector<Event>& log, int id, int frames) : log_(log), id_(id), frames_(frames) {}

  engine::Routine Run() override { return Body(log_, id_, frames_); }
  void ResetToStart() override { log_.push_back({id_, 'r', -1, 0.0}); }

 private:
  static engine::Routine Body(std::vector<Event>& log, int id, int frames) {
    const engine::Time& time = co_await detail::RunningTime{};
    log.push_back({id, 's', time.frameCount, time.realtimeSinceStartup});
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    log.push_back({id, 'e', time.frameCount, time.realtimeSinceStartup});
  }

  std::vector<Event>& log_;
  int id_;
  int frames_;
};

}  // namespace kestrabo::testing
