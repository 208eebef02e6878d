#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace kestrabo {

struct ServiceClients;

// Starts the analytics client, with crash reporting, at the first frame of
// its scene object.
class PrimaryAnalyticsStarter : public engine::Component {
 public:
  std::string ANALYTICS_API_KEY;  // a setting of the scene data; never logged or shown
  std::shared_ptr<ServiceClients> clients;

  void Start() override;
};

}  // namespace kestrabo
