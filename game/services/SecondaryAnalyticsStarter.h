#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace kestrabo {

struct ServiceClients;

// Initialises the second analytics client at the first frame of its scene
// object; the client reads its own settings.
class SecondaryAnalyticsStarter : public engine::Component {
 public:
  std::shared_ptr<ServiceClients> clients;

  void Start() override;
};

}  // namespace kestrabo
