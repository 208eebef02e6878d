#pragma once
#include <cstdint>

namespace engine {

// The frame clocks. Game time is scaled by timeScale and stands still at 0;
// real time is not. Inside a fixed step deltaTime is the fixed step length.
struct Time {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
  bool inFixedTimeStep = false;
};

}  // namespace engine
