#pragma once
#include "engine/core/Component.h"

namespace engine {

// Opacity and input gating for a subtree of the interface: alpha multiplies
// down the tree; a group that is not interactable or does not block
// raycasts switches that off for everything under it.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
