/*
 * Plays a group of animations as one, either together or in sequence. Run() only picks the
 * matching runner, which receives its own copy of the pointer list and calls each member's Run()
 * anew in every pass. A change to a member's settings therefore shows from its next pass.
 */
#include "game/tween/AnimateList.h"

#include "game/tween/AnimationCoroutine.h"

namespace kestrabo {

AnimateList::AnimateList(engine::Ref<engine::Component> _ListPlayer, ListPlaybackType playType,
                         const std::vector<std::shared_ptr<Animate>>& clips)
    : listplaybacType(playType), ListPlayer(std::move(_ListPlayer)), AnimationList(clips) {}

AnimateList& AnimateList::Looping(LoopType _loopType, int numberOfLoops) {
  loopType = _loopType;
  loopCount = numberOfLoops;
  return *this;
}

AnimateList& AnimateList::WaitInBetween(float WaitTime) {
  waitInBetween = WaitTime;
  return *this;
}

engine::Routine AnimateList::Run() {
  switch (listplaybacType) {
    case ListPlaybackType::RunAtOnce:
      return AnimationCoroutine::runCoroutinesAllAtOnceWaitToFinish(ListPlayer, AnimationList, loopType, loopCount,
                                                                    waitInBetween);
    case ListPlaybackType::RunOneAfterOne:
      return AnimationCoroutine::runCoroutinesOneAfterOther(AnimationList, loopType, loopCount);
  }
  // Reached only by a value outside the two cases; the caller still gets a routine it can start or
  // await.
  return AnimationCoroutine::Nothing();
}

void AnimateList::ResetToStart() {
  // Null entries are skipped, as in the runners. When two members write the same target, the later
  // one wins.
  for (const auto& member : AnimationList)
    if (member) member->ResetToStart();
}

}  // namespace kestrabo
