/*
 * Copies the authored keys, in their stored order and without checking them, into the curve the
 * engine evaluates.
 */
#include "game/config/CurveConfig.h"

namespace kestrabo {

engine::AnimationCurve CurveConfig::ToAnimationCurve() const {
  std::vector<engine::Keyframe> frames;
  frames.reserve(keys.size());
  for (const CurveKey& k : keys) frames.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return engine::AnimationCurve(std::move(frames));
}

}  // namespace kestrabo
