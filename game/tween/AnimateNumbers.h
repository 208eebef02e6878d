#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/math/AnimationCurve.h"
#include "game/common/Ease.h"
#include "game/common/With.h"
#include "game/tween/Animate.h"
#include "game/tween/AnimationCoroutine.h"
#include "game/tween/Easing.h"
#include "game/tween/detail/Interpolation.h"

namespace kestrabo {

// A tween of one value of type T. Every fluent call returns the object
// itself; Run() copies the current settings, so later calls only change
// routines built afterwards.
template <class T>
class AnimateNumbers : public Animate {
 public:
  float InTime = 0.0f;
  std::function<void(T)> myAction;  // writes the value to its target
  T from{};
  T to{};

  AnimateNumbers& Ease(kestrabo::Ease EaseEnum, With easeWith) {
    EasingMethod = Easing::GetEasingMethod(EaseEnum, easeWith);
    return *this;
  }
  // Eases by an authored curve evaluated at the normalised time.
  AnimateNumbers& Ease(const engine::AnimationCurve& myCurve) {
    auto curve = std::make_shared<const engine::AnimationCurve>(myCurve);
    EasingMethod = [curve](float x) { return curve->Evaluate(x); };
    return *this;
  }
  AnimateNumbers& Looping(LoopType _loopType, int numberOfLoops) {
    loopType = _loopType;
    loopCount = numberOfLoops;
    return *this;
  }
  AnimateNumbers& From(const T& _from) {
    from = _from;
    return *this;
  }
  AnimateNumbers& To(const T& _to) {
    to = _to;
    return *this;
  }

  // The state at normalised time 0; with the built-in curves exactly `from`.
  void ResetToStart() override {
    float w = AnimationCoroutine::ProcessLooping(loopType, 0.0f);
    if (EasingMethod) w = EasingMethod(w);
    if (myAction) myAction(detail::LerpUnclamped(from, to, w));
  }

 protected:
  AnimateNumbers(std::function<void(T)> WhatToAnimate, T FromValue, T ToValue, float inTime)
      : InTime(inTime), myAction(std::move(WhatToAnimate)), from(FromValue), to(ToValue) {
    EasingMethod = &Easing::Default;
  }
};

}  // namespace kestrabo
