/*
 * Creates the second analytics client with the environment's version as its build and its event
 * sink, then initialises it, unless the shared slot is already filled.
 */
#include "game/services/SecondaryAnalyticsStarter.h"

#include "game/services/ServiceClients.h"

namespace kestrabo {

void SecondaryAnalyticsStarter::Start() {
  if (!clients || clients->secondary) return;
  engine::SecondaryAnalyticsClient::Settings settings;
  settings.build = clients->environment.version;
  clients->secondary =
      std::make_shared<engine::SecondaryAnalyticsClient>(clients->environment.events, std::move(settings));
  clients->secondary->Initialize();
}

}  // namespace kestrabo
