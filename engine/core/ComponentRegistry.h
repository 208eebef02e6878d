#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The driver's per-callback lists: only live components that override a
// callback are in its list, so state-only components cost nothing per frame.
class ComponentRegistry {
 public:
  enum Phase { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kPhaseCount = 3 };

  void Add(Component& c);
  void Remove(Component& c);
  void RunStarts();
  void Run(Phase phase);
  int count(Phase phase) const;

 private:
  void Compact(Phase phase);

  std::vector<Component*> lists_[kPhaseCount];
  bool dirty_[kPhaseCount] = {false, false, false};
  int iterating_[kPhaseCount] = {0, 0, 0};
  std::vector<Component*> starts_;
};

}  // namespace engine
