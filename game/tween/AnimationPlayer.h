#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathTypes.h"
#include "game/common/Ease.h"
#include "game/common/LoopType.h"
#include "game/common/WhatToAnimate.h"
#include "game/common/With.h"
#include "game/tween/AnimateVector.h"
#include "game/tween/MonoAnimate.h"

namespace kestrabo {

// Tweens the local position or scale of ThisGo (or plays a clip on it), set
// up in the scene data. Builds its animation when it wakes; can reset and
// play it each time its object becomes active; `test` plays it once.
class AnimationPlayer : public MonoAnimate {
 public:
  WhatToAnimate WhatAnim = WhatToAnimate::Position;
  kestrabo::Ease ease = kestrabo::Ease::In;
  With EaseWith = With::Sine;
  engine::AnimationCurve animCurve;
  engine::Transform* ThisGo = nullptr;  // unset: this player's own transform
  LoopType myLoopType = LoopType::Once;
  int LoopCount = 0;
  std::shared_ptr<const engine::AnimationClip> AnimClip;
  bool UseAnimationClip = false;
  bool EasingByAnimCurve = false;
  bool test = false;
  engine::Vector3 ToValue{1.0f, 1.0f, 1.0f};
  engine::Vector3 FromValue{0.0f, 0.0f, 0.0f};
  float InTime = 1.0f;
  bool OverrideFrom = false;
  bool ResetOnEnable = false;
  bool AutoPlayOnEnable = false;
  std::shared_ptr<AnimateVector> AnimateMethod;

  void Initialize();
  // Writes FromValue to the animated property and makes it the tween's start.
  void ResetToStart();
  void BuildAnim() override { Initialize(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Transform& Target() { return ThisGo ? *ThisGo : transform(); }
};

}  // namespace kestrabo
