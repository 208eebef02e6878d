#pragma once
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The OpenGL 3.3 core backend. Made once a context is current (the window
// makes it); it draws into an offscreen multisampled target at the frame's
// render size, then scales that onto the window's drawable.
class GlBackend : public RenderBackend {
 public:
  struct Options {
    int samples = 4;  // multisampling of the offscreen target; 0 or 1 = off
    int shadowMapSize = 2048;
  };

  // Needs a current GL 3.3 core context; nullptr with a reason otherwise.
  static std::unique_ptr<GlBackend> Create(const Options& options, std::string& error);
  ~GlBackend() override;

  const char* name() const override { return "gl"; }
  void Draw(const FrameData& frame) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;

  // The window's drawable size in pixels, where the picture is presented.
  void SetPresentSize(const Vector2Int& size) { presentSize_ = size; }
  int samples() const;
  const std::string& deviceName() const;

  // GL objects and caches (defined in the .cpp).
  struct State;

 private:
  GlBackend();
  std::unique_ptr<State> state_;
  Vector2Int presentSize_{0};
};

}  // namespace engine
