#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace kestrabo {

struct ServiceClients;

// Initialises the social-network client at the first frame of its scene
// object; its two callbacks write diagnostic lines to the log.
class SocialClientStarter : public engine::Component {
 public:
  std::shared_ptr<ServiceClients> clients;

  void Start() override;
};

}  // namespace kestrabo
