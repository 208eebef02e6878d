/*
 * Keeps a list of distinct pause owners; timeScale is 0 from a pause until the last owner leaves,
 * then 1.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::Pause(const void* owner) {
  if (!PausedBy(owner)) pauseOwners_.push_back(owner);
  timeScale = 0.0f;
}

void Time::Resume(const void* owner) {
  auto it = std::find(pauseOwners_.begin(), pauseOwners_.end(), owner);
  // Returning here keeps a stray Resume from overwriting a timeScale set elsewhere.
  if (it == pauseOwners_.end()) return;
  pauseOwners_.erase(it);
  if (pauseOwners_.empty()) timeScale = 1.0f;
}

bool Time::PausedBy(const void* owner) const {
  return std::find(pauseOwners_.begin(), pauseOwners_.end(), owner) != pauseOwners_.end();
}

}  // namespace engine
