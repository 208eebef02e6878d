#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/detail/UiParts.h"

namespace engine {

class Canvas;
namespace detail {
struct LayoutPass;
}

// A rectangle of the interface, placed inside its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an
// anchored position (pivot offset from the anchor reference point, canvas
// units) and a size delta (size beyond the anchors' span, canvas units).
// Screen space: pixels, origin bottom-left, y up.
//
// The object's Transform carries the resolved place: its local position is
// the pivot in the parent's local space (canvas units) and its scale and
// rotation turn the rectangle, so tweens of either the anchored position or
// the transform move the element. A root canvas maps canvas units to screen
// pixels, so world positions of interface objects are screen pixels.
// The two stay in step at every layout pass (Canvas::UpdateLayout) and on
// every geometry query below; when both were changed since the last pass,
// the anchored position wins. At its first pass an element whose anchored
// position is still zero but whose transform was placed (parented keeping
// its world position, instantiated at a point) keeps that place.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};
  float anchoredZ = 0.0f;

  Vector3 anchoredPosition3D() const { return {anchoredPosition.x, anchoredPosition.y, anchoredZ}; }
  void SetAnchoredPosition3D(const Vector3& p) {
    anchoredPosition = {p.x, p.y};
    anchoredZ = p.z;
  }

  // The rectangle in its own local space (pivot at the origin, canvas
  // units), from the current fields of this element and its parents.
  Rect rect() const;
  Vector2 size() const { return rect().size(); }

  // Lower-left and upper-right corners relative to the parent's anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);

  // Resizes along one axis keeping the anchors (the pivot stays put).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Collapses the anchors onto one parent edge and places the rectangle
  // `inset` units inside it with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in world space (bottom-left, top-left, top-right, bottom-right);
  // for a screen-overlay canvas these are screen pixels with z = depth.
  std::array<Vector3, 4> GetWorldCorners() const;
  // Axis-aligned screen bounds of the world corners, pixels.
  Rect screenRect() const;
  // True when the point (pixels) lies inside the turned and scaled
  // rectangle; a rectangle scaled to nothing contains no point.
  bool ContainsScreenPoint(const Vector2& point) const;
  // Screen pixel position of a point given in this rectangle's local space.
  Vector2 LocalToScreenPoint(const Vector2& local) const;
  // The local point (pivot at the origin) under a screen point; false when
  // the rectangle is seen edge-on or scaled to nothing.
  bool ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const;

  // The nearest canvas at or above this element, or nullptr.
  Canvas* canvas() const;

  // Interface-group state resolved at the last layout pass (alpha
  // multiplied down the tree, interactable and blocks-raycasts inherited).
  // CanvasGroup::Resolve gives the same values at any moment.
  float effectiveAlpha() const { return effectiveAlpha_; }
  bool effectiveInteractable() const { return effectiveInteractable_; }
  bool effectiveBlocksRaycasts() const { return effectiveBlocksRaycasts_; }

  // Raised after a layout pass in which the rectangle's size differs from
  // the pass before (and after the first pass that resolves it), for
  // content that fits itself to its rectangle: safe-area panels, strips of
  // full-screen pages.
  UiEvent onDimensionsChanged;

  // Brings the Transform of this element (and of its parents) in step with
  // the rectangle fields now, without waiting for the next layout pass.
  void SyncTransform() const;

  void Awake() override;

 private:
  friend class Canvas;
  friend class LayoutRebuilder;
  friend struct detail::LayoutPass;

  // The parent's rectangle in the parent's local space (the canvas
  // rectangle under a root canvas, empty outside any canvas).
  Rect ParentLocalRect() const;
  Rect RectIn(const Rect& parentRect) const { return RectIn(parentRect, DrivenByCanvas()); }
  Rect RectIn(const Rect& parentRect, bool drivenByCanvas) const;
  // Where the pivot sits in the parent's local space for a zero anchored position.
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Writes the resolved pivot into the Transform, or takes a moved
  // Transform back into the anchored position.
  void SyncWith(const Rect& parentRect) const { SyncWith(parentRect, DrivenByCanvas()); }
  void SyncWith(const Rect& parentRect, bool drivenByCanvas) const;
  bool DrivenByCanvas() const;
  bool DrivenByCanvas(const detail::UiParts& parts) const;
  detail::UiParts& parts() const;

  mutable detail::UiParts parts_;
  mutable Vector2 syncedAnchored_{0.0f};
  mutable float syncedZ_ = 0.0f;
  mutable Vector3 syncedLocal_{0.0f};
  mutable bool synced_ = false;
  // Layout sizes computed once per pass (see LayoutPass).
  mutable uint32_t layoutStamp_ = 0;
  mutable float layoutMin_[2] = {0, 0};
  mutable float layoutPreferred_[2] = {0, 0};
  mutable float layoutFlexible_[2] = {0, 0};
  Vector2 lastSize_{0.0f};
  bool sizeSeen_ = false;
  float effectiveAlpha_ = 1.0f;
  bool effectiveInteractable_ = true;
  bool effectiveBlocksRaycasts_ = true;
};

}  // namespace engine
