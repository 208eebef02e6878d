/*
 * Creates the social client in the shared slot, unless one is there, and initialises it with two
 * callbacks that only log.
 */
#include "game/services/SocialClientStarter.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/services/ServiceClients.h"

namespace kestrabo {

namespace {
const char* TrueFalse(bool b) {
  return b ? "True" : "False";
}
}  // namespace

void SocialClientStarter::Start() {
  if (!clients || clients->social) return;
  clients->social = std::make_shared<engine::SocialClient>();
  // The callbacks capture nothing, so they stay valid even after this component is gone.
  clients->social->Initialize(
      [](bool isLoggedIn, bool isInitialized) {
        engine::Log::Write("social", fmt::format("OnInitCompleteCalled IsLoggedIn='{0}' IsInitialized='{1}'",
                                                 TrueFalse(isLoggedIn), TrueFalse(isInitialized)));
      },
      [](bool isGameShown) { engine::Log::Write("social", fmt::format("Is game shown: {}", TrueFalse(isGameShown))); });
}

}  // namespace kestrabo
