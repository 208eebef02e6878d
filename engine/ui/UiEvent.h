#pragma once
#include <functional>
#include <vector>

namespace engine {

// Listeners of an interface event (a button's click, a rectangle's new
// size), called in the order they were added.
// A listener may add or remove listeners while the event runs; the change
// takes effect the next time it is raised.
class UiEvent {
 public:
  using Listener = std::function<void()>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  void RemoveAllListeners();
  void Invoke() const;
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
