#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/ListPlaybackType.h"
#include "game/tween/Animate.h"

namespace kestrabo {

// A group of animation objects played all at once (members started on
// ListPlayer) or one after another. The list is its own copy of the
// pointers; the members themselves are shared.
class AnimateList : public Animate {
 public:
  AnimateList(engine::Ref<engine::Component> _ListPlayer, ListPlaybackType playType,
              const std::vector<std::shared_ptr<Animate>>& clips);

  float waitInBetween = 0.0f;  // real seconds between starts, all-at-once only
  ListPlaybackType listplaybacType = ListPlaybackType::RunAtOnce;
  engine::Ref<engine::Component> ListPlayer;
  std::vector<std::shared_ptr<Animate>> AnimationList;

  AnimateList& Looping(LoopType _loopType, int numberOfLoops);
  AnimateList& WaitInBetween(float WaitTime);

  engine::Routine Run() override;
  // The start state of every member, in list order.
  void ResetToStart() override;
};

}  // namespace kestrabo
