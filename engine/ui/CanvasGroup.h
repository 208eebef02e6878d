#pragma once
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Opacity and input gating for a subtree of the interface: alpha multiplies
// down the tree; a group that is not interactable or does not block
// raycasts switches that off for everything under it. A group with
// ignoreParentGroups set starts afresh: groups above it no longer count.
// Disabled groups count for nothing.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  // The combined state of every group at or above the object, now.
  static State Resolve(const SceneObject& obj);
  // One group folded into the state inherited from above.
  static State Combine(const State& inherited, const CanvasGroup& group);
};

}  // namespace engine
