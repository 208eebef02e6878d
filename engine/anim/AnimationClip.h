#pragma once
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {

class SceneObject;

// A keyframed clip: curves for the local position, rotation (Euler degrees),
// scale and interface group alpha of an object or of a named descendant.
// Sampling writes every animated property at a time in seconds.
//
// Properties a track names but the clip does not animate are left alone:
// sampling only Euler Y keeps the object's pitch and roll. A track whose
// path names no descendant, or whose object lacks the component it drives
// (a CanvasGroup, a RectTransform, a Graphic), writes nothing. Before the
// first key and after the last a curve holds its end value.
class AnimationClip {
 public:
  enum class Property {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    GroupAlpha,
    // Interface rectangles (RectTransform).
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    // Alpha of an Image's or a Text's colour.
    GraphicAlpha,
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

  // The descendant named by a path ("" = the object itself), or nullptr.
  static SceneObject* FindPath(SceneObject& root, const std::string& path);
};

}  // namespace engine
