#pragma once
#include <string_view>

namespace engine {

// How a shown advertisement ended.
enum class AdShowResult { Failed, Skipped, Finished };

// What the advertising client tells the game. Calls arrive on the main
// thread, between frames, never from inside a call the game made.
class AdvertisingListener {
 public:
  virtual ~AdvertisingListener() = default;
  virtual void OnAdReady(std::string_view placementId) = 0;
  virtual void OnAdFinished(std::string_view placementId, AdShowResult result) = 0;
  virtual void OnAdError(std::string_view message) = 0;
  virtual void OnAdStarted(std::string_view placementId) = 0;
};

}  // namespace engine
