/*
 * Runs layout on demand: a rebuild goes through the root canvas, while each size query asks a
 * temporary LayoutPass of its own for one number on one axis.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/LayoutPass.h"

namespace engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  // An element under no root canvas only has its Transform synced; no layout group is applied to
  // it.
  if (Canvas* root = Canvas::FindRootCanvas(rect.gameObject()))
    root->UpdateLayout();
  else
    rect.SyncTransform();
}

float LayoutRebuilder::GetMinSize(RectTransform& rect, int axis) {
  detail::LayoutPass pass(nullptr, nullptr);
  return pass.MinSize(rect, axis);
}

float LayoutRebuilder::GetPreferredSize(RectTransform& rect, int axis) {
  detail::LayoutPass pass(nullptr, nullptr);
  return pass.PreferredSize(rect, axis);
}

float LayoutRebuilder::GetFlexibleSize(RectTransform& rect, int axis) {
  detail::LayoutPass pass(nullptr, nullptr);
  return pass.FlexibleSize(rect, axis);
}

}  // namespace engine
