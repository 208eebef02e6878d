/*
 * Describes a colour tween that is set up by chained calls and turned into a fresh, unstarted
 * routine by Run(). The settings live in the shared base class; only the per-frame callback is
 * added here.
 */
#pragma once
#include "engine/math/Color.h"
#include "game/tween/AnimateNumbers.h"

namespace kestrabo {

// A tween of a colour, optionally calling EveryFrameAction after each write.
class AnimateColor : public AnimateNumbers<engine::Color> {
 public:
  AnimateColor(std::function<void(engine::Color)> WhatToAnimate, engine::Color FromValue, engine::Color ToValue,
               float inTime)
      : AnimateNumbers(std::move(WhatToAnimate), FromValue, ToValue, inTime) {}

  // May stay empty. It runs after the last write too, but not when `from` equals `to`, and
  // ResetToStart() does not call it.
  std::function<void()> EveryFrameAction;

  AnimateColor& AddEveryFrameAction(std::function<void()> myAction) {
    EveryFrameAction = std::move(myAction);
    return *this;
  }

  // The base calls again, returning this class so AddEveryFrameAction chains.
  AnimateColor& Ease(kestrabo::Ease EaseEnum, With easeWith) {
    AnimateNumbers::Ease(EaseEnum, easeWith);
    return *this;
  }
  AnimateColor& Ease(const engine::AnimationCurve& myCurve) {
    AnimateNumbers::Ease(myCurve);
    return *this;
  }
  AnimateColor& Looping(LoopType _loopType, int numberOfLoops) {
    AnimateNumbers::Looping(_loopType, numberOfLoops);
    return *this;
  }
  AnimateColor& From(const engine::Color& _from) {
    AnimateNumbers::From(_from);
    return *this;
  }
  AnimateColor& To(const engine::Color& _to) {
    AnimateNumbers::To(_to);
    return *this;
  }

  // Passes a copy of the callback, so one added later reaches only routines built afterwards.
  engine::Routine Run() override;
};

}  // namespace kestrabo
