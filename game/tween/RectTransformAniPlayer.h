#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Ease.h"
#include "game/common/LoopType.h"
#include "game/common/RectAnimType.h"
#include "game/common/With.h"
#include "game/tween/AnimateGameObject.h"
#include "game/tween/AnimateVector.h"
#include "game/tween/MonoAnimate.h"

namespace kestrabo {

// Tweens one property of an interface rectangle (or plays a clip on this
// player's object), set up in the scene data.
class RectTransformAniPlayer : public MonoAnimate {
 public:
  engine::RectTransform* animatedRect = nullptr;
  kestrabo::Ease ease = kestrabo::Ease::In;
  With EaseWith = With::Sine;
  bool EasingByAnimCurve = false;
  engine::AnimationCurve animCurve;
  LoopType myLoopType = LoopType::Once;
  int LoopCount = 0;
  bool UseAnimationClip = false;
  std::shared_ptr<const engine::AnimationClip> AnimClip;
  RectAnimType Animate = RectAnimType::AnimateAnchoredPosition;
  bool OverrideFrom = false;
  engine::Vector3 FromValue{0.0f, 0.0f, 0.0f};
  engine::Vector3 ToValue{1.0f, 1.0f, 1.0f};
  float InTime = 1.0f;
  bool ResetOnEnable = false;
  bool AutoPlayOnEnable = false;
  bool test = false;
  std::shared_ptr<AnimateVector> AnimateMethod;
  std::shared_ptr<AnimateGameObject> AnimGO;

  // Rebuilds the animation from the fields; call again after changing them.
  void Init();
  void BuildAnim() override { Init(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace kestrabo
