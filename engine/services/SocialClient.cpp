/*
 * Marks the client initialised before the callback runs, so the callback is told true; an empty
 * callback is skipped.
 */
#include "engine/services/SocialClient.h"

namespace engine {

void SocialClient::Initialize(InitComplete onInitComplete, GameShown onGameShown) {
  initialized_ = true;
  onGameShown_ = std::move(onGameShown);
  if (onInitComplete) onInitComplete(loggedIn(), initialized_);
}

}  // namespace engine
