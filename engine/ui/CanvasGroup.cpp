/*
 * Works out the opacity and input state that nested groups give: Combine goes down the tree one
 * group at a time, while Resolve walks up from an object to the top.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

CanvasGroup::State CanvasGroup::Combine(const State& inherited, const CanvasGroup& group) {
  // The inherited state is dropped whole: with 0.5 from above and an own alpha of 0.8 the result
  // is 0.8, not 0.4.
  if (group.ignoreParentGroups) return {group.alpha, group.interactable, group.blocksRaycasts};
  return {inherited.alpha * group.alpha, inherited.interactable && group.interactable,
          inherited.blocksRaycasts && group.blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Resolve(const SceneObject& obj) {
  // Nearest groups first; a group that ignores its parents ends the walk.
  State s;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Only noted here, so other groups on the same object still count before the walk ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return s;
}

}  // namespace engine
