/*
 * Builds the float tween's routine, which takes no per-frame callback.
 */
#include "game/tween/AnimateFlouts.h"

namespace kestrabo {

engine::Routine AnimateFlouts::Run() {
  return AnimationCoroutine::Routine(myAction, from, to, EasingMethod, InTime, loopType, loopCount, nullptr);
}

}  // namespace kestrabo
