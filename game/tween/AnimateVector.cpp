/*
 * Builds the vector tween's routine, which takes no per-frame callback.
 */
#include "game/tween/AnimateVector.h"

namespace kestrabo {

engine::Routine AnimateVector::Run() {
  return AnimationCoroutine::Routine(myAction, from, to, EasingMethod, InTime, loopType, loopCount, nullptr);
}

}  // namespace kestrabo
