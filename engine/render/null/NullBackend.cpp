/*
 * Draw only raises a counter, and SaveScreenshot fails with its reason in error.
 */
#include "engine/render/null/NullBackend.h"

namespace engine {

void NullBackend::Draw(const FrameData& /*frame*/) {
  ++frames_;
}

bool NullBackend::SaveScreenshot(const std::string& /*path*/, std::string& error) {
  error = "a headless run draws no picture";
  return false;
}

}  // namespace engine
