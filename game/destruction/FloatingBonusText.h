#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"

namespace engine {
class TextMesh;
}

namespace kestrabo {

// The life of a floating bonus text: it drifts upwards, fades out over its
// last part and removes itself, so bonus texts never pile up.
class FloatingBonusText : public engine::Component {
 public:
  engine::TextMesh* text = nullptr;  // on the same object when not wired
  float riseSpeed = 0.6f;            // world units per second
  float lifetime = 1.5f;             // seconds of game time
  float fadeFrom = 0.6f;             // fraction of the lifetime where fading starts

  void Awake() override;
  void Update() override;

  float age() const { return age_; }

 private:
  float age_ = 0.0f;
  engine::Color startColor_;
};

// The bonus-text object: a 3D text, its SetText and its floating life.
engine::Template MakeBonusTextTemplate();

}  // namespace kestrabo
