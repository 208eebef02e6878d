#pragma once

namespace engine {

class Runtime;

// A platform service that takes part in the frame: input is read at the
// start of a frame, sound and pictures are produced at its end.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void BeginFrame(Runtime& /*runtime*/) {}
  virtual void EndFrame(Runtime& /*runtime*/) {}
};

}  // namespace engine
