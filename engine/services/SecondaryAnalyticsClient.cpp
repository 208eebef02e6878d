/*
 * Records one session_start event, with the game's name and build, in the shared event log;
 * without a log it makes a memory-only one to write to.
 */
#include "engine/services/SecondaryAnalyticsClient.h"

namespace engine {

SecondaryAnalyticsClient::SecondaryAnalyticsClient(std::shared_ptr<EventLog> events, Settings settings)
    : events_(events ? std::move(events) : std::make_shared<EventLog>()), settings_(std::move(settings)) {}

void SecondaryAnalyticsClient::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  events_->Append("secondary", "session_start", {{"game", settings_.gameName}, {"build", settings_.build}});
}

}  // namespace engine
