#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

// One object of each type, made on first use: the game's own state that
// belongs to a runtime (kept across scene loads) or to the loaded scene
// (gone with it). Nothing of it is shared between two runtimes.
class StateStore {
 public:
  template <class T>
  T& Get() {
    std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  void Clear() { slots_.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace engine
