#include "engine/ui/UiEvent.h"

#include <algorithm>

namespace engine {

int UiEvent::AddListener(Listener listener) {
  const int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void UiEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void UiEvent::RemoveAllListeners() {
  listeners_.clear();
}

void UiEvent::Invoke() const {
  // A copy, so listeners may change the list (or reload the scene) safely.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot)
    if (e.listener) e.listener();
}

}  // namespace engine
