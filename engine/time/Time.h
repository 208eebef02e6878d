#pragma once
#include <cstdint>
#include <vector>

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

  // Pausing. Several things may hold the game still at once (a screen, the
  // quit question, an offer); each holds its own pause, and the game runs
  // again only when the last one lets go, so closing one never unpauses
  // the game under another. Holding twice or letting go of a pause not
  // held changes nothing.
  void Pause(const void* owner);
  void Resume(const void* owner);
  bool paused() const { return !pauseOwners_.empty(); }
  bool PausedBy(const void* owner) const;

 private:
  std::vector<const void*> pauseOwners_;
};

}  // namespace engine
