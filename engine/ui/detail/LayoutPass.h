#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {
class SceneObject;
class RectTransform;
class LayoutGroup;
class ContentSizeFitter;
class Slider;
}  // namespace engine

namespace engine::detail {

// One resolution of an interface tree, top-down: drivers (sliders, content
// fitters, layout groups) set the rectangle fields of what they drive,
// then the element's rectangle is placed into its Transform and, if it
// draws, appended to the draw list. Layout sizes (min / preferred /
// flexible) are computed bottom-up on demand and kept for the pass.
struct LayoutPass {
  // Elements whose size changed are collected in `resized`, to be told
  // once the pass is over.
  LayoutPass(std::vector<Canvas::DrawItem>* drawList, std::vector<Ref<RectTransform>>* resized);

  void RunCanvas(Canvas& canvas);

  // Layout sizes of an element as its parent group reads them.
  float MinSize(RectTransform& rt, int axis);
  float PreferredSize(RectTransform& rt, int axis);
  float FlexibleSize(RectTransform& rt, int axis);

  static void ApplySlider(Slider& slider);

 private:
  struct GroupTotals {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };

  void Visit(RectTransform& rt, const Rect& parentRect, const CanvasGroup::State& inherited);
  void VisitChildren(SceneObject& obj, const Rect& ownRect, const CanvasGroup::State& state);
  void ComputeSizes(RectTransform& rt);
  GroupTotals CalcAlongAxis(RectTransform& rt, LayoutGroup& group, int axis);
  void ChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                  float& flexible);
  void Arrange(RectTransform& rt, LayoutGroup& group, const Rect& ownRect);
  void SetChildrenAlongAxis(RectTransform& rt, LayoutGroup& group, const Rect& ownRect, int axis);
  void ApplyFitter(RectTransform& rt, ContentSizeFitter& fitter, const Rect& parentRect);
  void AddDrawItem(RectTransform& rt, const Rect& own, const CanvasGroup::State& state);
  // Calls fn(RectTransform&) for each active child with a rectangle that
  // takes part in layout, in sibling order (reversed on request).
  template <class Fn>
  static void ForEachLayoutChild(SceneObject& obj, bool reverse, Fn&& fn);

  std::vector<Canvas::DrawItem>* drawList_;
  std::vector<Ref<RectTransform>>* resized_;
  uint32_t stamp_;
};

}  // namespace engine::detail
