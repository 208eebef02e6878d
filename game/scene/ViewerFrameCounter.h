#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace kestrabo {

// Shows the frame number and a smoothed frame rate in a label.
class ViewerFrameCounter : public engine::Component {
 public:
  engine::Text* label = nullptr;

  void Update() override;

  float framesPerSecond() const { return fps_; }

 private:
  float fps_ = 0.0f;
};

}  // namespace kestrabo
