/*
 * Resolves an element's rectangle from its anchors and its parent's rectangle, and keeps the
 * Transform in step with it. rect() recurses up the parents on every call and works from the
 * current fields without touching the Transform. SyncWith settles differences between the two
 * placements by comparing each with the values stored at the previous sync. Queries that read the
 * world matrix run SyncTransform first, so that pending field changes on the element or its
 * ancestors are already in the matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/QuadMath.h"

namespace engine {

void RectTransform::Awake() {
  parts_.Refresh(gameObject());
}

detail::UiParts& RectTransform::parts() const {
  parts_.Refresh(gameObject());
  return parts_;
}

bool RectTransform::DrivenByCanvas() const {
  return DrivenByCanvas(parts());
}

bool RectTransform::DrivenByCanvas(const detail::UiParts& p) const {
  Canvas* c = p.canvas;
  return c && c->enabled() && c->isRootCanvas();
}

Rect RectTransform::ParentLocalRect() const {
  Transform* p = transform().parent();
  if (!p) return {};
  SceneObject& po = p->gameObject();
  // This recurses through rect() until a canvas-driven element or an object without a
  // RectTransform ends the climb.
  if (auto* prt = po.GetComponent<RectTransform>()) return prt->rect();
  if (auto* c = po.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
    Vector2 s = c->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  return {};
}

// With drivenByCanvas set, parts_.canvas must be non-null; DrivenByCanvas() refreshes parts_ and
// checks that. Otherwise anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give width 180,
// and pivot 0.5 puts x at -90.
Rect RectTransform::RectIn(const Rect& parentRect, bool drivenByCanvas) const {
  if (drivenByCanvas) {
    Vector2 s = parts_.canvas->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  Vector2 size = (anchorMax - anchorMin) * parentRect.size() + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  const bool driven = DrivenByCanvas();
  return RectIn(driven ? Rect{} : ParentLocalRect(), driven);
}

// The pivot picks a point within the anchor span: for anchors 0 to 1, pivot 0.25 and a parent from
// -100 to 100, the reference is -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return parentRect.min() + anchor * parentRect.size();
}

void RectTransform::SyncWith(const Rect& parentRect, bool drivenByCanvas) const {
  if (drivenByCanvas) return;
  Transform& t = transform();
  const Vector3 local = t.localPosition();
  const Vector2 reference = AnchorReference(parentRect);
  bool anchoredMoved;
  bool transformMoved;
  if (synced_) {
    anchoredMoved = anchoredPosition != syncedAnchored_ || anchoredZ != syncedZ_;
    transformMoved = local != syncedLocal_;
  } else {
    // First pass: an element placed through its transform (parented with
    // the world position kept, instantiated at a position) keeps that
    // place; otherwise the rectangle fields place it.
    anchoredMoved = anchoredPosition != Vector2(0.0f) || anchoredZ != 0.0f;
    transformMoved = !anchoredMoved && local != Vector3(0.0f);
    synced_ = true;
  }
  auto* self = const_cast<RectTransform*>(this);
  // The Transform is read back only if it alone changed. The other branch also runs when neither
  // changed, since a resized parent moves the reference and the element must follow.
  if (transformMoved && !anchoredMoved) {
    self->anchoredPosition = Vector2(local.x, local.y) - reference;
    self->anchoredZ = local.z;
    syncedLocal_ = local;
  } else {
    Vector3 want(reference + anchoredPosition, anchoredZ);
    if (want != local) t.SetLocalPosition(want);
    syncedLocal_ = want;
  }
  syncedAnchored_ = anchoredPosition;
  syncedZ_ = anchoredZ;
}

void RectTransform::SyncTransform() const {
  // Top-down, so each element is placed in an already placed parent.
  if (Canvas* root = Canvas::FindRootCanvas(gameObject())) root->PlaceTransform();
  std::vector<const RectTransform*> chain;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) chain.push_back(rt);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncWith((*it)->ParentLocalRect());
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition - sizeDelta * pivot;
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. Size 100, pivot 0.5 and
// position 0 give an offsetMin of -50; setting -40 makes the size 90 and the position 5, so
// offsetMax stays 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
  Vector2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (Vector2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
  Vector2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = static_cast<int>(axis);
  Vector2 parentSize = ParentLocalRect().size();
  // The anchor span already supplies part of the size: for 150 in a parent 200 wide with anchors 0
  // to 1, sizeDelta becomes -50.
  sizeDelta[a] = size - parentSize[a] * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool far = edge == Edge::Top || edge == Edge::Right;
  const float anchor = far ? 1.0f : 0.0f;
  anchorMin[a] = anchor;
  anchorMax[a] = anchor;
  sizeDelta[a] = size;
  // Position is measured to the pivot, so the pivot's distance from the edge is added to the
  // inset. On the right edge, inset 10, size 40 and pivot 0.5 give -30; on the left, 30.
  anchoredPosition[a] = far ? -inset - size * (1.0f - pivot[a]) : inset + size * pivot[a];
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncTransform();
  const Rect r = rect();
  const Matrix4x4& m = transform().localToWorldMatrix();
  auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
  return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.yMin())};
}

Rect RectTransform::screenRect() const {
  auto c = GetWorldCorners();
  // Bounds start from a real corner, not zero, and all four are compared because rotation or
  // negative scale can make any of them the extreme.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ContainsScreenPoint(const Vector2& point) const {
  return detail::QuadContains(GetWorldCorners(), point);
}

Vector2 RectTransform::LocalToScreenPoint(const Vector2& local) const {
  SyncTransform();
  Vector4 p = transform().localToWorldMatrix() * Vector4(local, 0.0f, 1.0f);
  return {p.x, p.y};
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const {
  SyncTransform();
  const Matrix4x4& m = transform().localToWorldMatrix();
  // Screen x, y of a local point (lx, ly, 0) are linear in lx and ly.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // The negated comparison also rejects a NaN determinant; on failure `local` is left unchanged.
  if (!(std::abs(det) > 1e-12f)) return false;
  const float rx = screen.x - m[3][0];
  const float ry = screen.y - m[3][1];
  // Inverts the 2x2 system by Cramer's rule. With scale 2 and translation 100 on both axes, screen
  // x 110 gives rx 10, det 4 and local x 5.
  local = {(d * rx - b * ry) / det, (a * ry - c * rx) / det};
  return true;
}

Canvas* RectTransform::canvas() const {
  return Canvas::FindCanvas(gameObject());
}

}  // namespace engine
