#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Headless drawing: the frame is prepared and counted, nothing is drawn.
class NullBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  void Draw(const FrameData& frame) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  int framesDrawn() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace engine
