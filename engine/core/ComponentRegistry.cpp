/*
 * Calls components back from one list per phase, plus a list of those awaiting Start. Each
 * component stores its own index in these lists, so Remove can null its entry without a search.
 * Run skips the nulls, and Compact closes the gaps once no walk of that phase is under way.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

namespace {
constexpr uint32_t kPhaseBits[3] = {kHandlesFixedUpdate, kHandlesUpdate, kHandlesLateUpdate};
}

void ComponentRegistry::Add(Component& c) {
  for (int p = 0; p < kPhaseCount; ++p) {
    // A slot of 0 or more means already listed, so a repeated Add leaves a single entry.
    if (!(c.handlers_ & kPhaseBits[p]) || c.phaseSlot_[p] >= 0) continue;
    c.phaseSlot_[p] = static_cast<int32_t>(lists_[p].size());
    lists_[p].push_back(&c);
  }
  if (!c.started_ && c.startSlot_ < 0) {
    c.startSlot_ = static_cast<int32_t>(starts_.size());
    starts_.push_back(&c);
  }
}

void ComponentRegistry::Remove(Component& c) {
  for (int p = 0; p < kPhaseCount; ++p) {
    if (c.phaseSlot_[p] < 0) continue;
    lists_[p][static_cast<size_t>(c.phaseSlot_[p])] = nullptr;
    c.phaseSlot_[p] = -1;
    dirty_[p] = true;
  }
  if (c.startSlot_ >= 0) {
    starts_[static_cast<size_t>(c.startSlot_)] = nullptr;
    c.startSlot_ = -1;
  }
}

void ComponentRegistry::RunStarts() {
  // The size is read again each turn, so a component added by a Start() is started in this same
  // call.
  for (size_t i = 0; i < starts_.size(); ++i) {
    Component* c = starts_[i];
    if (!c) continue;
    starts_[i] = nullptr;
    c->startSlot_ = -1;
    c->started_ = true;
    c->Start();
  }
  starts_.clear();
}

void ComponentRegistry::Run(Phase phase) {
  auto& list = lists_[phase];
  iterating_[phase]++;
  // Components added during the walk wait for the next Run of this phase.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    switch (phase) {
      case kFixedUpdate:
        c->FixedUpdate();
        break;
      case kUpdate:
        c->Update();
        break;
      case kLateUpdate:
        c->LateUpdate();
        break;
      default:
        break;
    }
  }
  iterating_[phase]--;
  if (iterating_[phase] == 0) Compact(phase);
}

void ComponentRegistry::Compact(Phase phase) {
  if (!dirty_[phase] || iterating_[phase] > 0) return;
  auto& list = lists_[phase];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    // The stored index must follow the move: [A, null, B] becomes [A, B], and B's slot goes from 2
    // to 1.
    c->phaseSlot_[phase] = static_cast<int32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
  dirty_[phase] = false;
}

int ComponentRegistry::count(Phase phase) const {
  int n = 0;
  for (Component* c : lists_[phase]) n += c != nullptr;
  return n;
}

}  // namespace engine
