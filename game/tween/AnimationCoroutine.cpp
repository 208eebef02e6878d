/*
 * Turns animation settings into coroutines that run frame by frame on unscaled time. Value tweens
 * choose an interpolation and go to the shared template, while clips are sampled by a loop with
 * the same timing. The list runners call each member's Run() once per pass, awaiting it directly
 * or starting it on a host. For hosted members a shared list of frame addresses tells the runner
 * when all have ended.
 */
#include "game/tween/AnimationCoroutine.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/tween/Animate.h"
#include "game/tween/detail/Interpolation.h"

namespace kestrabo {

namespace {

// Keeps a member routine listed while its frame lives: it leaves the list
// when it ends and also when its host stops it, so an all-at-once runner on
// another host never waits for a member that can no longer finish.
class ListedWhileAlive {
 public:
  ListedWhileAlive(std::shared_ptr<RunningRoutineList> list, const void* id) : list_(std::move(list)), id_(id) {
    if (list_) list_->push_back(id_);
  }
  // Runs on a normal end and also when the coroutine frame is destroyed early. Only the entry
  // added by this object is removed.
  ~ListedWhileAlive() {
    if (!list_) return;
    auto it = std::find(list_->begin(), list_->end(), id_);
    if (it != list_->end()) list_->erase(it);
  }
  // A copy would remove the entry while the routine is still running.
  ListedWhileAlive(const ListedWhileAlive&) = delete;
  ListedWhileAlive& operator=(const ListedWhileAlive&) = delete;

 private:
  // Shared, because members on the host can outlive the runner that made the list.
  std::shared_ptr<RunningRoutineList> list_;
  const void* id_;
};

}  // namespace

// Folds time measured in passes. PingPong has a period of 2: x = 1.25 gives 1 - 0.25 = 0.75 on the
// way back, and x = 2.5 wraps to 0.5. Repeat keeps the fraction, so 1.25 gives 0.25 and exactly 1
// gives 0. Once returns x unchanged, even above 1.
float AnimationCoroutine::ProcessLooping(LoopType loopType, float x) {
  switch (loopType) {
    case LoopType::PingPong: {
      const float r2 = engine::Mathf::Clamp(x - std::floor(x / 2.0f) * 2.0f, 0.0f, 2.0f);
      return 1.0f - std::fabs(r2 - 1.0f);
    }
    case LoopType::Repeat:
      return engine::Mathf::Clamp(x - std::floor(x), 0.0f, 1.0f);
    case LoopType::Once:
    default:
      return x;
  }
}

engine::Routine AnimationCoroutine::Routine(Setter<engine::Color> executeThis, engine::Color From, engine::Color To,
                                            EasingFunction myEasing, float inTime, LoopType loopType, int LoopCount,
                                            FrameAction EveryFrameAction) {
  // The cast names one overload of LerpUnclamped; std::function cannot pick from an overloaded
  // name by itself.
  return LerpValues<engine::Color>(
      std::move(executeThis), From, To,
      static_cast<engine::Color (*)(const engine::Color&, const engine::Color&, float)>(&detail::LerpUnclamped),
      std::move(myEasing), inTime, loopType, LoopCount, std::move(EveryFrameAction));
}

engine::Routine AnimationCoroutine::Routine(Setter<float> executeThis, float From, float To, EasingFunction myEasing,
                                            float inTime, LoopType loopType, int LoopCount,
                                            FrameAction EveryFrameAction) {
  return LerpValues<float>(std::move(executeThis), From, To,
                           static_cast<float (*)(const float&, const float&, float)>(&detail::LerpUnclamped),
                           std::move(myEasing), inTime, loopType, LoopCount, std::move(EveryFrameAction));
}

engine::Routine AnimationCoroutine::Routine(Setter<engine::Vector3> executeThis, engine::Vector3 From,
                                            engine::Vector3 To, EasingFunction myEasing, float inTime,
                                            LoopType loopType, int LoopCount, FrameAction EveryFrameAction) {
  return LerpValues<engine::Vector3>(
      std::move(executeThis), From, To,
      static_cast<engine::Vector3 (*)(const engine::Vector3&, const engine::Vector3&, float)>(&detail::LerpUnclamped),
      std::move(myEasing), inTime, loopType, LoopCount, std::move(EveryFrameAction));
}

engine::Routine AnimationCoroutine::PlayAnimationClip(LoopType loopType, int LoopCount,
                                                      std::shared_ptr<const engine::AnimationClip> AnimClip,
                                                      engine::Ref<engine::SceneObject> GameObj, float inTime,
                                                      std::shared_ptr<AnimClipPlaybackProgress> progress) {
  // A fresh record has length 0, so without one passed in the clip is sampled at time 0
  // throughout.
  if (!progress) progress = std::make_shared<AnimClipPlaybackProgress>();
  const Mode mode = ModeOf(loopType, LoopCount);
  // The start test compares the seconds last sampled with 1: a clip played
  // to its end stays there until its animation object is reset.
  if (mode == Mode::SinglePass && progress->animTimeNormalized >= 1.0f) co_return;
  const engine::Time& clock = co_await detail::RunningTime{};

  // False once the object is gone: the routine then has nothing to animate.
  auto sample = [&](float x) {
    // With a 2 second clip on Repeat, x = 1.25 folds to 0.25 and samples at 0.5 seconds.
    const float s = ProcessLooping(loopType, x) * progress->ClipLength;
    progress->animTimeNormalized = s;
    engine::SceneObject* target = GameObj.get();
    if (!target) return false;
    if (AnimClip) AnimClip->SampleAnimation(*target, s);
    return true;
  };

  if (inTime > 0.0f) {
    // One count is one sweep of inTime: 0.5 seconds with a count of 3 ends at 1.5. For PingPong
    // there and back takes two counts. A negative count skips the loop and leaves only the final
    // sample.
    const float end = mode == Mode::Counted ? inTime * static_cast<float>(LoopCount) : inTime;
    float t = 0.0f;
    while (mode == Mode::Endless || t <= end) {
      if (!sample(t / inTime)) co_return;
      // Time moves after the sample, so the first frame shows the clip at time 0.
      t += clock.unscaledDeltaTime;
      co_await engine::NextFrame{};
    }
  }
  // Frame times rarely land on the end, so the last pose is set here: the clip's end for Once and
  // PingPong, its start for Repeat. The result is ignored since nothing follows.
  sample(1.0f);
}

// Only converts and records the time; it neither folds nor clamps it and samples no clip. A length
// of 2 and a LoopTime of 0.25 give 0.5.
float AnimationCoroutine::AnimateClip(float LoopTime, AnimClipPlaybackProgress& progress) {
  progress.animTimeNormalized = progress.ClipLength * LoopTime;
  return progress.animTimeNormalized;
}

engine::Routine AnimationCoroutine::CheckIfRunning(engine::Routine routine,
                                                   std::shared_ptr<RunningRoutineList> newRoutineList) {
  // Declared before the await so that the entry lasts as long as the nested run. The frame address
  // serves only as an identity and is not dereferenced through the list.
  ListedWhileAlive listed(std::move(newRoutineList), routine.handle().address());
  co_await routine;
}

engine::Routine AnimationCoroutine::runCoroutinesOneAfterOther(std::vector<std::shared_ptr<Animate>> myAnimateList,
                                                               LoopType loopType, int LoopCount) {
  const engine::Time& clock = co_await detail::RunningTime{};
  const Mode mode = ModeOf(loopType, LoopCount);
  int counter = 0;
  for (;;) {
    if (mode == Mode::Counted) {
      // The test comes before the increment: a count of 2 lets counter values 0, 1 and 2 play and
      // returns at 3. A negative count plays nothing.
      if (counter > LoopCount) co_return;
      ++counter;
    }
    const int64_t passStart = clock.frameCount;
    // Run() is called anew in each pass because a finished routine cannot be played again. The
    // next member starts only after this one has ended.
    for (const auto& member : myAnimateList)
      if (member) co_await member->Run();
    if (mode == Mode::SinglePass) co_return;
    // A pass that took no time at all (empty list, members with nothing to
    // do) must still give the frame back, or an endless list would hang.
    if (mode == Mode::Endless && clock.frameCount == passStart) co_await engine::NextFrame{};
  }
}

engine::Routine AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(
    engine::Ref<engine::Component> host, std::vector<std::shared_ptr<Animate>> myAnimateList, LoopType loopType,
    int LoopCount, float WaitInBetween) {
  const engine::Time& clock = co_await detail::RunningTime{};
  const Mode mode = ModeOf(loopType, LoopCount);
  int counter = 0;
  for (;;) {
    if (mode == Mode::Counted) {
      if (counter > LoopCount) co_return;
      ++counter;
    }
    const int64_t passStart = clock.frameCount;
    // Each pass gets its own list, which the started members share with this runner.
    auto running = std::make_shared<RunningRoutineList>();
    running->reserve(myAnimateList.size());
    for (const auto& member : myAnimateList) {
      if (member) {
        // Members run on the host, so they stop with it, not with this runner.
        if (engine::Component* h = host.get()) h->StartRoutine(CheckIfRunning(member->Run(), running));
      }
      // The wait also follows the last member and null entries: three members 0.2 seconds apart
      // start at 0, 0.2 and 0.4, and the check for their end begins at 0.6.
      if (WaitInBetween != 0.0f) co_await engine::RealSeconds{WaitInBetween};
    }
    while (!running->empty()) co_await engine::NextFrame{};
    running.reset();
    if (mode == Mode::SinglePass) co_return;
    // When all members finish without a wait, the loops above never suspend; this gives the frame
    // back before the next pass.
    if (mode == Mode::Endless && clock.frameCount == passStart) co_await engine::NextFrame{};
  }
}

// Takes ownership of the routines and moves each one to the host, so they can be played only once
// and looping is not offered. If the host is gone, the remaining routines are not started.
engine::Routine AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(engine::Ref<engine::Component> host,
                                                                       float WaitInBetween,
                                                                       std::vector<engine::Routine> myCorouList) {
  auto running = std::make_shared<RunningRoutineList>();
  running->reserve(myCorouList.size());
  for (auto& routine : myCorouList) {
    if (engine::Component* h = host.get()) h->StartRoutine(CheckIfRunning(std::move(routine), running));
    if (WaitInBetween != 0.0f) co_await engine::RealSeconds{WaitInBetween};
  }
  while (!running->empty()) co_await engine::NextFrame{};
}

engine::Routine AnimationCoroutine::Nothing() {
  // The co_return is what makes this function a coroutine, giving callers a real routine that
  // finishes at once.
  co_return;
}

}  // namespace kestrabo
