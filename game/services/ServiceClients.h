#pragma once
#include <memory>

#include "engine/services/AnalyticsClient.h"
#include "engine/services/SecondaryAnalyticsClient.h"
#include "engine/services/SocialClient.h"

namespace kestrabo {

// The outside services' clients, made once a run by their start-up
// components and kept outside the scene, so a reload of the scene that
// holds the starters never starts a client twice.
struct ServiceClients {
  engine::AnalyticsClient::Environment environment;
  std::shared_ptr<engine::AnalyticsClient> analytics;
  std::shared_ptr<engine::SecondaryAnalyticsClient> secondary;
  std::shared_ptr<engine::SocialClient> social;
};

}  // namespace kestrabo
