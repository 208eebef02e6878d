/*
 * Builds the analytics client into the shared service clients, passing it their environment.
 */
#include "game/services/PrimaryAnalyticsStarter.h"

#include "game/services/ServiceClients.h"

namespace kestrabo {

void PrimaryAnalyticsStarter::Start() {
  // The filled slot is the sign that a client was already built, so a second starter leaves it
  // alone.
  if (!clients || clients->analytics) return;
  using Level = engine::AnalyticsClient::LogLevel;
  clients->analytics = engine::AnalyticsClient::Builder(clients->environment)
                           .WithCrashReporting(true)
                           .WithLogEnabled(true)
                           .WithLogLevel(Level::Verbose)
                           .WithMessagingEnabled(false)
                           .Build(ANALYTICS_API_KEY);
}

}  // namespace kestrabo
