#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace kestrabo {

// Scrolls a banner's text along its ribbon: the text glides in from the
// right while fading in, rests, glides out to the left while fading out,
// and comes round again. It never leaves the ribbon, so nothing needs
// clipping. A new text starts the round afresh. Runs on real time, like
// the interface's other animations. A text too long for the target's width
// is set smaller rather than wrapped.
class TextScroller : public engine::Component {
 public:
  engine::RectTransform* target = nullptr;  // moved sideways about its resting place
  engine::Text* text = nullptr;             // faded in and out
  float travel = 140.0f;                    // canvas units glided in and out
  float glideTime = 0.7f;                   // seconds of each glide
  float restTime = 2.6f;                    // seconds at rest
  float maxFontSize = 0.0f;                 // 0: the text keeps its size

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Offset and opacity `t` seconds into a round.
  float OffsetAt(float t) const;
  float OpacityAt(float t) const;

 private:
  void Apply();
  void Restart();
  float restX_ = 0.0f;
  float phase_ = 0.0f;
  bool placed_ = false;
  std::string shown_;
};

}  // namespace kestrabo
