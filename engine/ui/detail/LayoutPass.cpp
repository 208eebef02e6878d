/*
 * Resolves the rectangles of a canvas tree, parents before children. RunCanvas seeds the root
 * rectangle and group state, then Visit handles one element at a time: drivers write its fields,
 * its rectangle is computed and synced, its layout group places the children, and the children are
 * visited last, so they read fields already driven. Size queries run the other way, gathered from
 * the children up, and are cached on each RectTransform under the stamp of the pass. One
 * LayoutPass object therefore stands for one resolution.
 */
#include "engine/ui/detail/LayoutPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::detail {

namespace {

uint32_t NextStamp() {
  // Only tells one pass from the next; 0 is "never computed".
  static uint32_t counter = 0;
  // After 4294967295 the increment wraps to 0, so a second one makes the stamp 1.
  if (++counter == 0) ++counter;
  return counter;
}

Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Reads the anchor as a 3 by 3 grid, so it depends on the order of the enum: LowerCenter is 7,
// giving column 1 and row 2, hence 0.5 across and 1 down.
float AlignmentOnAxis(TextAnchor a, int axis) {
  const int v = static_cast<int>(a);
  return axis == 0 ? float(v % 3) * 0.5f : float(v / 3) * 0.5f;
}

// Layout element values above this count as set, so 0 is a real override while -1 leaves the
// computed size alone.
const float kUnset = -1.0f;

}  // namespace

template <class Fn>
void LayoutPass::ForEachLayoutChild(SceneObject& obj, bool reverse, Fn&& fn) {
  const auto& children = obj.transform().children();
  const int n = static_cast<int>(children.size());
  for (int k = 0; k < n; ++k) {
    SceneObject& child = children[static_cast<size_t>(reverse ? n - 1 - k : k)]->gameObject();
    if (!child.activeInHierarchy()) continue;
    auto* rt = FindRect(child);
    if (!rt) continue;
    LayoutElement* le = rt->parts().element;
    // A disabled LayoutElement has no say, so its ignoreLayout is not honoured.
    if (le && le->enabled() && le->ignoreLayout) continue;
    fn(*rt);
  }
}

LayoutPass::LayoutPass(std::vector<Canvas::DrawItem>* drawList, std::vector<Ref<RectTransform>>* resized)
    : drawList_(drawList), resized_(resized), stamp_(NextStamp()) {}

void LayoutPass::RunCanvas(Canvas& canvas) {
  SceneObject& obj = canvas.gameObject();
  const Vector2 size = canvas.size();
  const Rect canvasRect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  CanvasGroup::State state;
  if (auto* rt = obj.GetComponent<RectTransform>()) {
    // The canvas rectangle itself: the canvas drives it whole.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f);
    rt->anchoredPosition = Vector2(0.0f);
    rt->sizeDelta = size;
    Visit(*rt, Rect{}, state);
    return;
  }
  // Without a rectangle the root never goes through Visit, so its enabled groups are folded into
  // the state here.
  for (const auto& c : obj.components())
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) state = CanvasGroup::Combine(state, *g);
  VisitChildren(obj, canvasRect, state);
}

void LayoutPass::Visit(RectTransform& rt, const Rect& parentRect, const CanvasGroup::State& inherited) {
  UiParts& p = rt.parts();
  // The slider writes the anchors of its fill, which count in this pass only if the fill is
  // visited later, as a child is.
  if (p.slider && p.slider->enabled()) ApplySlider(*p.slider);
  // The fitter changes sizeDelta, so it has to run before the element's own rectangle is computed.
  if (p.fitter && p.fitter->enabled()) ApplyFitter(rt, *p.fitter, parentRect);

  const bool driven = rt.DrivenByCanvas(p);
  const Rect own = rt.RectIn(parentRect, driven);
  rt.SyncWith(parentRect, driven);
  // sizeSeen_ makes the first visit count as a change whatever lastSize_ holds. The size is
  // recorded even when nobody listens, so a listener added later is not told of an old change.
  if (!rt.sizeSeen_ || own.size() != rt.lastSize_) {
    rt.sizeSeen_ = true;
    rt.lastSize_ = own.size();
    if (resized_ && rt.onDimensionsChanged.listenerCount() > 0) resized_->emplace_back(&rt);
  }

  // A copy, so a group on this element affects its subtree but not its siblings.
  CanvasGroup::State state = inherited;
  if (p.group && p.group->enabled()) state = CanvasGroup::Combine(state, *p.group);
  rt.effectiveAlpha_ = state.alpha;
  rt.effectiveInteractable_ = state.interactable;
  rt.effectiveBlocksRaycasts_ = state.blocksRaycasts;

  // Needs the final own rectangle, and must come before VisitChildren, which reads the fields
  // written here.
  if (p.layout && p.layout->enabled()) Arrange(rt, *p.layout, own);
  // Appending before the descent puts a parent ahead of its descendants in the list, with siblings
  // in child order. Without a draw list the pass only does layout.
  if (drawList_ && p.graphic && p.graphic->enabled()) AddDrawItem(rt, own, state);
  VisitChildren(rt.gameObject(), own, state);
}

void LayoutPass::VisitChildren(SceneObject& obj, const Rect& ownRect, const CanvasGroup::State& state) {
  // Index loop: children are not added during a pass, but stay safe anyway.
  const auto& children = obj.transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = children[i]->gameObject();
    if (!child.activeInHierarchy()) continue;
    // A child without a rectangle ends the walk there: its descendants are skipped even if they
    // have one.
    if (auto* rt = FindRect(child)) Visit(*rt, ownRect, state);
  }
}

void LayoutPass::AddDrawItem(RectTransform& rt, const Rect& own, const CanvasGroup::State& state) {
  UiParts& p = rt.parts();
  Canvas::DrawItem item;
  item.graphic = p.graphic;
  item.rect = &rt;
  // p.graphic is the first Graphic on the object, so the kind is set only when the image or text
  // is that same component. Another graphic keeps the item's default kind.
  if (p.graphic == static_cast<Graphic*>(p.image) && p.image)
    item.kind = Canvas::DrawItem::Kind::Image;
  else if (p.graphic == static_cast<Graphic*>(p.text) && p.text)
    item.kind = Canvas::DrawItem::Kind::Text;
  // Affine: a corner is the origin plus the two scaled axes.
  const Matrix4x4& m = rt.transform().localToWorldMatrix();
  const Vector3 ax(m[0]), ay(m[1]);
  const Vector3 lowerLeft = Vector3(m[3]) + ax * own.xMin() + ay * own.yMin();
  const Vector3 across = ax * own.width, up = ay * own.height;
  // The corners run around the rectangle, as QuadContains and QuadDepthAt expect. An untransformed
  // rectangle from (0, 0) to (4, 2) gives (0, 0), (0, 2), (4, 2), (4, 0).
  item.corners = {lowerLeft, lowerLeft + up, lowerLeft + up + across, lowerLeft + across};
  item.pixelScale = {glm::length(ax), glm::length(ay)};
  Color color = p.graphic->color;
  if (p.button) color = Multiply(color, p.button->TintFor(state.interactable));
  color.a *= state.alpha;
  item.color = color;
  item.raycastTarget = p.graphic->raycastTarget && state.blocksRaycasts;
  drawList_->push_back(item);
}

// ---- layout sizes ----

void LayoutPass::ComputeSizes(RectTransform& rt) {
  // Both axes are worked out on the first query and hold for the rest of the pass, so a change to
  // the content after that shows only in the next one.
  if (rt.layoutStamp_ == stamp_) return;
  rt.layoutStamp_ = stamp_;
  UiParts& p = rt.parts();
  float min[2] = {0.0f, 0.0f};
  float pref[2] = {0.0f, 0.0f};
  float flex[2] = {0.0f, 0.0f};
  if (p.layout && p.layout->enabled()) {
    for (int axis = 0; axis < 2; ++axis) {
      GroupTotals t = CalcAlongAxis(rt, *p.layout, axis);
      min[axis] = t.min;
      pref[axis] = t.preferred;
      flex[axis] = t.flexible;
    }
  }
  // Text raises the preferred size but not the minimum, so a group short of room may squeeze a
  // label.
  if (p.text && p.text->enabled()) {
    Vector2 s = p.text->preferredSize();
    pref[0] = std::max(pref[0], s.x);
    pref[1] = std::max(pref[1], s.y);
  }
  // Set values replace the computed ones rather than raising them: a text 120 wide with
  // preferredWidth 80 reports 80.
  if (LayoutElement* le = p.element; le && le->enabled()) {
    const float mins[2] = {le->minWidth, le->minHeight};
    const float prefs[2] = {le->preferredWidth, le->preferredHeight};
    const float flexes[2] = {le->flexibleWidth, le->flexibleHeight};
    for (int axis = 0; axis < 2; ++axis) {
      if (mins[axis] > kUnset) min[axis] = mins[axis];
      if (prefs[axis] > kUnset) pref[axis] = prefs[axis];
      if (flexes[axis] > kUnset) flex[axis] = flexes[axis];
    }
  }
  for (int axis = 0; axis < 2; ++axis) {
    rt.layoutMin_[axis] = min[axis];
    // Keeps preferred from falling below min, which the interpolation in SetChildrenAlongAxis
    // relies on: a minimum of 100 with a preferred 60 is stored as 100.
    rt.layoutPreferred_[axis] = std::max(min[axis], pref[axis]);
    rt.layoutFlexible_[axis] = flex[axis];
  }
}

float LayoutPass::MinSize(RectTransform& rt, int axis) {
  ComputeSizes(rt);
  return rt.layoutMin_[axis];
}

float LayoutPass::PreferredSize(RectTransform& rt, int axis) {
  ComputeSizes(rt);
  return rt.layoutPreferred_[axis];
}

float LayoutPass::FlexibleSize(RectTransform& rt, int axis) {
  ComputeSizes(rt);
  return rt.layoutFlexible_[axis];
}

void LayoutPass::ChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                            float& preferred, float& flexible) {
  if (!controlSize) {
    // A child the group does not size keeps its own: fitted, or as set.
    ContentSizeFitter* f = child.parts().fitter;
    ContentSizeFitter::FitMode mode = ContentSizeFitter::FitMode::Unconstrained;
    if (f && f->enabled()) mode = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (mode == ContentSizeFitter::FitMode::MinSize)
      min = MinSize(child, axis);
    else if (mode == ContentSizeFitter::FitMode::PreferredSize)
      min = PreferredSize(child, axis);
    else if (child.anchorMin[axis] == child.anchorMax[axis])
      min = child.sizeDelta[axis];
    else
      min = child.rect().size()[axis];
    // The group cannot resize this child, so there is no range between min and preferred to
    // interpolate over.
    preferred = min;
    flexible = 0.0f;
  } else {
    min = MinSize(child, axis);
    preferred = PreferredSize(child, axis);
    flexible = FlexibleSize(child, axis);
  }
  // Applies to children the group does not size as well: their cell grows, and they are aligned
  // inside it at their own size.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

LayoutPass::GroupTotals LayoutPass::CalcAlongAxis(RectTransform& rt, LayoutGroup& g, int axis) {
  const float combinedPadding = axis == 0 ? g.padding.horizontal() : g.padding.vertical();
  const bool controlSize = axis == 0 ? g.childControlWidth : g.childControlHeight;
  const bool useScale = axis == 0 ? g.childScaleWidth : g.childScaleHeight;
  const bool forceExpand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
  // True when the axis is not the one the children are stacked along: a vertical group asked about
  // width (axis 0) compares true with false.
  const bool alongOtherAxis = g.isVertical() != (axis == 1);
  // Starting from the padding means a group with no children still measures its padding.
  GroupTotals t{combinedPadding, combinedPadding, 0.0f};
  int count = 0;
  ForEachLayoutChild(rt.gameObject(), false, [&](RectTransform& child) {
    float min, pref, flex;
    ChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
    const float scale = useScale ? child.transform().localScale()[axis] : 1.0f;
    if (alongOtherAxis) {
      // Across the stacking direction the children share the same space, so the largest one
      // decides.
      t.min = std::max(min * scale + combinedPadding, t.min);
      t.preferred = std::max(pref * scale + combinedPadding, t.preferred);
      t.flexible = std::max(flex, t.flexible);
    } else {
      // Spacing is added after each child and the last one taken back below: three children of 50
      // with spacing 10 and padding 20 give 20 + 180 - 10 = 190.
      t.min += min * scale + g.spacing;
      t.preferred += pref * scale + g.spacing;
      t.flexible += flex;
    }
    ++count;
  });
  if (!alongOtherAxis && count > 0) {
    t.min -= g.spacing;
    t.preferred -= g.spacing;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

// ---- drivers ----

namespace {

// Places a child the group drives: anchors at the group's upper-left
// corner, `pos` measured from that corner inwards (right, down).
void SetChildAlongAxis(RectTransform& child, const Rect& parentRect, int axis, float pos, float size, bool setSize,
                       float scale) {
  if (child.anchorMin != Vector2(0.0f, 1.0f) || child.anchorMax != Vector2(0.0f, 1.0f)) {
    // Keep the child's size while its anchors collapse.
    const Vector2 current = (child.anchorMax - child.anchorMin) * parentRect.size() + child.sizeDelta;
    // Anchors 0 to 1 in a parent 300 wide with a sizeDelta of -20 become a fixed width of 280.
    // Both axes are converted together, so the call for the other axis finds the anchors already
    // in place.
    child.anchorMin = child.anchorMax = Vector2(0.0f, 1.0f);
    child.sizeDelta = current;
  }
  if (setSize) child.sizeDelta[axis] = size;
  const float s = child.sizeDelta[axis];
  // anchoredPosition locates the pivot, not the edge, so the distance between them is added. With
  // pos 10, size 100, pivot 0.5 and scale 1, x is 60 and y is -60, as y points up.
  if (axis == 0)
    child.anchoredPosition.x = pos + s * child.pivot.x * scale;
  else
    child.anchoredPosition.y = -pos - s * (1.0f - child.pivot.y) * scale;
}

}  // namespace

void LayoutPass::Arrange(RectTransform& rt, LayoutGroup& g, const Rect& ownRect) {
  SetChildrenAlongAxis(rt, g, ownRect, 0);
  SetChildrenAlongAxis(rt, g, ownRect, 1);
}

void LayoutPass::SetChildrenAlongAxis(RectTransform& rt, LayoutGroup& g, const Rect& ownRect, int axis) {
  const float size = ownRect.size()[axis];
  const bool controlSize = axis == 0 ? g.childControlWidth : g.childControlHeight;
  const bool useScale = axis == 0 ? g.childScaleWidth : g.childScaleHeight;
  const bool forceExpand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
  const float alignment = AlignmentOnAxis(g.childAlignment, axis);
  const float padStart = axis == 0 ? g.padding.left : g.padding.top;
  const float padTotal = axis == 0 ? g.padding.horizontal() : g.padding.vertical();
  const bool alongOtherAxis = g.isVertical() != (axis == 1);
  // Shares the room left over by the alignment: size 200, padding 10 on both sides and content 100
  // leave 80, so centred content starts at 10 + 40 = 50. If the content is too large the surplus
  // is negative, and any alignment but 0 pushes it out past the starting edge.
  auto startOffset = [&](float requiredWithoutPadding) {
    const float surplus = size - (requiredWithoutPadding + padTotal);
    return padStart + surplus * alignment;
  };

  // Here each child is placed on its own against the full inner size. The max inside the clamp
  // keeps its upper bound from dropping under the lower one, which std::clamp requires.
  if (alongOtherAxis) {
    const float inner = size - padTotal;
    ForEachLayoutChild(rt.gameObject(), g.reverseArrangement, [&](RectTransform& child) {
      float min, pref, flex;
      ChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
      const float scale = useScale ? child.transform().localScale()[axis] : 1.0f;
      // Never below the child's minimum, even when the group is too small.
      const float required = std::clamp(inner, min, std::max(min, flex > 0.0f ? size : pref));
      const float start = startOffset(required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, ownRect, axis, start, required, true, scale);
      } else {
        // For a child that keeps its size, pref equals min, so there is slack only when flex
        // widened the cell: a child of 100 in a cell of 180, centred, moves in by 40.
        const float inCell = (required - min) * alignment;
        SetChildAlongAxis(child, ownRect, axis, start + inCell, 0.0f, false, scale);
      }
    });
    return;
  }

  const GroupTotals totals = CalcAlongAxis(rt, g, axis);
  float pos = padStart;
  float flexibleMultiplier = 0.0f;
  const float surplus = size - totals.preferred;
  // Room beyond the preferred total goes to flexible children by share. Size 400, preferred 300
  // and flex values 1 and 3 give a multiplier of 25, so they gain 25 and 75.
  if (surplus > 0.0f) {
    // With nobody to take the surplus, the whole run is shifted by the alignment. The preferred
    // total already holds the padding that startOffset counts again, so it is taken off first.
    if (totals.flexible == 0.0f)
      pos = startOffset(totals.preferred - padTotal);
    else if (totals.flexible > 0.0f)
      flexibleMultiplier = surplus / totals.flexible;
  }
  // 0 leaves children at their minimum, 1 at their preferred size. Totals of 100 and 300 in a size
  // of 200 give 0.5, so a child ranging from 20 to 80 gets 50. Equal totals are skipped, as they
  // would divide by zero.
  float minMaxLerp = 0.0f;
  if (totals.min != totals.preferred)
    minMaxLerp = std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);

  ForEachLayoutChild(rt.gameObject(), g.reverseArrangement, [&](RectTransform& child) {
    float min, pref, flex;
    ChildSizes(child, axis, controlSize, forceExpand, min, pref, flex);
    const float scale = useScale ? child.transform().localScale()[axis] : 1.0f;
    // The two kinds of growth do not overlap: flex adds something only when there is a surplus,
    // and by then the first part has reached the preferred size.
    float childSize = min + (pref - min) * minMaxLerp + flex * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, ownRect, axis, pos, childSize, true, scale);
    } else {
      const float inCell = (childSize - min) * alignment;
      SetChildAlongAxis(child, ownRect, axis, pos + inCell, 0.0f, false, scale);
    }
    // Advances by the cell, not by the child's own size, so a child smaller than its cell does not
    // pull the next one in.
    pos += childSize * scale + g.spacing;
  });
}

void LayoutPass::ApplyFitter(RectTransform& rt, ContentSizeFitter& f, const Rect& parentRect) {
  const ContentSizeFitter::FitMode modes[2] = {f.horizontalFit, f.verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == ContentSizeFitter::FitMode::Unconstrained) continue;
    const float want = modes[axis] == ContentSizeFitter::FitMode::MinSize ? MinSize(rt, axis) : PreferredSize(rt, axis);
    // The anchors already span part of the size and sizeDelta supplies the rest: a wanted width of
    // 120 in a parent 200 wide with anchors 0.25 to 0.75 needs 120 - 100 = 20.
    rt.sizeDelta[axis] = want - parentRect.size()[axis] * (rt.anchorMax[axis] - rt.anchorMin[axis]);
  }
}

// Uses no state of a pass, which is what lets Slider::UpdateVisuals call it at any time.
void LayoutPass::ApplySlider(Slider& slider) {
  RectTransform* fill = slider.fillRect;
  if (!fill) return;
  const float n = slider.normalizedValue();
  Image* image = fill->parts().image;
  if (image && image->type == Image::Type::Filled) {
    image->fillAmount = n;
    return;
  }
  const bool horizontal =
      slider.direction == Slider::Direction::LeftToRight || slider.direction == Slider::Direction::RightToLeft;
  const bool reverse =
      slider.direction == Slider::Direction::RightToLeft || slider.direction == Slider::Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  Vector2 lo(0.0f), hi(1.0f);
  if (reverse)
    lo[axis] = 1.0f - n;
  else
    hi[axis] = n;
  // With n = 0.3, RightToLeft gives a fill from 0.7 to 1 in x, and TopToBottom the same in y. Both
  // axes are overwritten, but sizeDelta is left alone, so an inset set on the fill stays.
  fill->anchorMin = lo;
  fill->anchorMax = hi;
}

}  // namespace engine::detail
