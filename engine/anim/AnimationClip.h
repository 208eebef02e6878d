#pragma once
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {

class SceneObject;

// A keyframed clip: curves for the local position, rotation (Euler degrees),
// scale and interface group alpha of an object or of a named descendant.
// Sampling writes every animated property at a time in seconds.
class AnimationClip {
 public:
  enum class Property {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    GroupAlpha,
  };
  struct Track {
    std::string path;  // child path below the sampled object, "" for itself, "a/b" for nested
    Property property;
    AnimationCurve curve;
  };

  std::string name;
  std::vector<Track> tracks;

  void AddTrack(std::string path, Property property, AnimationCurve curve);
  // The time of the last key of any track.
  float length() const;
  void SampleAnimation(SceneObject& target, float time) const;
};

}  // namespace engine
