#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/common/LoopType.h"
#include "game/tween/Animate.h"
#include "game/tween/MonoAnimate.h"

namespace kestrabo {

// Plays the animations of other players one after another. A counted list
// plays LoopCount + 1 times.
class AnimationListPlayer : public MonoAnimate {
 public:
  std::vector<engine::Ref<MonoAnimate>> AnimationsList;
  LoopType myLoopType = LoopType::Once;
  int LoopCount = 0;
  bool ResetOnEnable = false;
  bool AutoPlayOnEnable = false;
  bool test = false;
  std::vector<std::shared_ptr<kestrabo::Animate>> AnimateList;  // the members' Anim, rebuilt by Init

  void Init();
  void BuildAnim() override { Init(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool initializing_ = false;  // a list that names itself must not recurse
};

}  // namespace kestrabo
