#pragma once
#include <string>

namespace engine {

struct FrameData;

// Turns a prepared frame into pixels. The null backend draws nothing (the
// frame's preparation and counts are done before it is called).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  virtual void Draw(const FrameData& frame) = 0;
  // Writes the last drawn frame as a PNG; false with a reason when it cannot.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
