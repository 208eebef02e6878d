/*
 * Builds the colour tween's routine from the settings held at the call.
 */
#include "game/tween/AnimateColor.h"

namespace kestrabo {

engine::Routine AnimateColor::Run() {
  return AnimationCoroutine::Routine(myAction, from, to, EasingMethod, InTime, loopType, loopCount, EveryFrameAction);
}

}  // namespace kestrabo
