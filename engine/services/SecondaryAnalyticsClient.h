#pragma once
#include <memory>
#include <string>

#include "engine/services/EventLog.h"

namespace engine {

// The second analytics client. It carries its own settings (the game's name
// and build at that service) and, being local, records its sessions in the
// same event file as the first.
class SecondaryAnalyticsClient {
 public:
  struct Settings {
    std::string gameName = "kestrabo";
    std::string build;
  };

  SecondaryAnalyticsClient(std::shared_ptr<EventLog> events, Settings settings);

  // Starts a session; a second call does nothing.
  void Initialize();
  bool initialized() const { return initialized_; }

 private:
  std::shared_ptr<EventLog> events_;
  Settings settings_;
  bool initialized_ = false;
};

}  // namespace engine
