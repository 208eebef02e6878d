#pragma once
#include <string>

namespace engine {

// A message box the desktop shows for a few seconds, for a game that stops
// before its window opens (another copy of it is running): the box goes
// away by itself, so nothing waits on a player who is not there.
class BriefMessage {
 public:
  // Shows `text` under `title` until the player closes it or `seconds`
  // pass. False when no box could be shown (no display).
  static bool Show(const std::string& title, const std::string& text, double seconds);
};

}  // namespace engine
