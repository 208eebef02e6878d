#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "game/common/LoopType.h"
#include "game/tween/AnimClipPlaybackProgress.h"
#include "game/tween/EasingFunction.h"
#include "game/tween/detail/RunningTime.h"

namespace kestrabo {

class Animate;

// The member routines of an all-at-once pass that are still running, by the
// address of their coroutine frame.
using RunningRoutineList = std::vector<const void*>;

// Builds the routines of the tweening library. Every function returns its
// routine unstarted: the caller starts it on a component or awaits it. All
// of them run on real time (the unscaled frame time), so tweens keep going
// while the game is paused at time scale 0.
class AnimationCoroutine {
 public:
  template <class T>
  using Setter = std::function<void(T)>;
  template <class T>
  using Interpolator = std::function<T(const T&, const T&, float)>;
  using FrameAction = std::function<void()>;

  // Folds a normalised time by the loop type: Once leaves it, PingPong runs
  // 0->1->0..., Repeat 0->1, 0->1...
  static float ProcessLooping(LoopType loopType, float currentTime);

  // Drives a value from `from` to `to` over inTime seconds (see the .cpp
  // notes on modes). Nothing at all is written when from equals to.
  template <class T>
  requires std::equality_comparable<T>
  static engine::Routine LerpValues(Setter<T> executeThis, T from, T to, Interpolator<T> GoToMethod,
                                    EasingFunction myEasingMethod, float inTime, LoopType loopType, int LoopCount,
                                    FrameAction EveryFrameAction);

  // LerpValues with the unclamped linear interpolation of each value type.
  static engine::Routine Routine(Setter<engine::Color> executeThis, engine::Color From, engine::Color To,
                                 EasingFunction myEasing, float inTime, LoopType loopType, int LoopCount,
                                 FrameAction EveryFrameAction);
  static engine::Routine Routine(Setter<float> executeThis, float From, float To, EasingFunction myEasing, float inTime,
                                 LoopType loopType, int LoopCount, FrameAction EveryFrameAction);
  static engine::Routine Routine(Setter<engine::Vector3> executeThis, engine::Vector3 From, engine::Vector3 To,
                                 EasingFunction myEasing, float inTime, LoopType loopType, int LoopCount,
                                 FrameAction EveryFrameAction);

  // A plain sweep without easing or looping; the setter also gets maxValue.
  template <class T>
  static engine::Routine LerpValuesBasic(std::function<void(T, T)> executeThis, T from, T to,
                                         Interpolator<T> GoToMethod, float inTime, T maxValue,
                                         FrameAction EveryFrameAction);

  // Samples a keyframed clip on a scene object with the tween's time base and
  // loop rules, recording the clip time in `progress`.
  static engine::Routine PlayAnimationClip(LoopType loopType, int LoopCount,
                                           std::shared_ptr<const engine::AnimationClip> AnimClip,
                                           engine::Ref<engine::SceneObject> GameObj, float inTime,
                                           std::shared_ptr<AnimClipPlaybackProgress> progress);

  // progress.animTimeNormalized = ClipLength x LoopTime, returned.
  static float AnimateClip(float LoopTime, AnimClipPlaybackProgress& progress);

  // Runs `routine` nested and keeps it listed in newRoutineList while it
  // runs; it leaves the list when it ends or is stopped.
  static engine::Routine CheckIfRunning(engine::Routine routine, std::shared_ptr<RunningRoutineList> newRoutineList);

  // Plays the list's members one after another, each nested in this routine.
  // A counted list plays LoopCount + 1 times.
  static engine::Routine runCoroutinesOneAfterOther(std::vector<std::shared_ptr<Animate>> myAnimateList,
                                                    LoopType loopType, int LoopCount);

  // Starts every member's Run() on `host`, WaitInBetween real seconds apart,
  // then waits until all have ended. A counted list plays LoopCount + 1 times.
  static engine::Routine runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component> host,
                                                            std::vector<std::shared_ptr<Animate>> myAnimateList,
                                                            LoopType loopType, int LoopCount, float WaitInBetween);

  // One all-at-once pass over routines that are already built.
  static engine::Routine runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component> host, float WaitInBetween,
                                                            std::vector<engine::Routine> myCorouList);

  // A routine that ends as soon as it starts.
  static engine::Routine Nothing();

 private:
  enum class Mode { SinglePass, Counted, Endless };
  static Mode ModeOf(LoopType loopType, int LoopCount) {
    if (loopType == LoopType::Once) return Mode::SinglePass;
    return LoopCount == 0 ? Mode::Endless : Mode::Counted;
  }
};

template <class T>
requires std::equality_comparable<T> engine::Routine AnimationCoroutine::LerpValues(
    Setter<T> executeThis, T from, T to, Interpolator<T> GoToMethod, EasingFunction myEasingMethod, float inTime,
    LoopType loopType, int LoopCount, FrameAction EveryFrameAction) {
  // A tween to where it already is writes nothing, not even the end value.
  if (to == from) co_return;
  const engine::Time& clock = co_await detail::RunningTime{};

  auto apply = [&](float x) {
    float w = ProcessLooping(loopType, x);
    if (myEasingMethod) w = myEasingMethod(w);
    if (executeThis) executeThis(GoToMethod ? GoToMethod(from, to, w) : (w < 1.0f ? from : to));
  };

  const Mode mode = ModeOf(loopType, LoopCount);
  // A duration of zero or less would divide by zero: it jumps to the end.
  if (inTime > 0.0f) {
    const float end = mode == Mode::Counted ? inTime * static_cast<float>(LoopCount) : inTime;
    float t = 0.0f;
    while (mode == Mode::Endless || t <= end) {
      apply(t / inTime);
      t += clock.unscaledDeltaTime;
      if (EveryFrameAction) EveryFrameAction();
      co_await engine::NextFrame{};
    }
  }
  // The fold of exactly 1: `to` for Once and PingPong, `from` for Repeat.
  apply(1.0f);
  if (EveryFrameAction) EveryFrameAction();
}

template <class T>
engine::Routine AnimationCoroutine::LerpValuesBasic(std::function<void(T, T)> executeThis, T from, T to,
                                                    Interpolator<T> GoToMethod, float inTime, T maxValue,
                                                    FrameAction EveryFrameAction) {
  const engine::Time& clock = co_await detail::RunningTime{};
  if (inTime > 0.0f) {
    float t = 0.0f;
    while (t <= inTime) {
      // Time moves before it is used, so the last value inside the loop may pass `to`.
      t += clock.unscaledDeltaTime;
      if (executeThis && GoToMethod) executeThis(GoToMethod(from, to, t / inTime), maxValue);
      if (EveryFrameAction) EveryFrameAction();
      co_await engine::NextFrame{};
    }
  }
  if (executeThis) executeThis(to, maxValue);
}

}  // namespace kestrabo
