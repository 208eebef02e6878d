#pragma once
#include <functional>

namespace engine {

// The social-network client. On a desktop nobody signs in to it: it
// initialises, reports that no user is logged in, and never brings up
// screens of its own (so the game is never hidden by it).
class SocialClient {
 public:
  using InitComplete = std::function<void(bool isLoggedIn, bool isInitialized)>;
  using GameShown = std::function<void(bool isGameShown)>;

  // Calls `onInitComplete` at once; `onGameShown` is kept for the client's
  // own screens, which this client never shows.
  void Initialize(InitComplete onInitComplete, GameShown onGameShown);
  bool initialized() const { return initialized_; }
  bool loggedIn() const { return false; }

 private:
  bool initialized_ = false;
  GameShown onGameShown_;
};

}  // namespace engine
