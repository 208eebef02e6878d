/*
 * Derives the scale from canvas units to pixels, drives the canvas transform from it and runs the
 * layout pass that fills the draw list. Only a root canvas, one with no enabled canvas above it,
 * places itself and lays out; UpdateLayout on a nested one is passed up to the root. A new screen
 * size moves the transform at once, while the draw list waits for the next UpdateLayout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/LayoutPass.h"

namespace engine {

void Canvas::SetScreenSize(int width, int height) {
  screenSize_ = {std::max(width, 0), std::max(height, 0)};
  PlaceTransform();
}

float Canvas::scaleFactor() const {
  float s = 1.0f;
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    s = constantScaleFactor;
  } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screenSize_.x > 0 && screenSize_.y > 0) {
    // A 1080 x 2340 screen against a 1080 x 1920 reference gives sx = 1 and sy = 1.21875: Expand
    // takes 1, Shrink takes 1.21875, and a match of 0.5 gives about 1.104.
    const float sx = float(screenSize_.x) / referenceResolution.x;
    const float sy = float(screenSize_.y) / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending in log space treats halving and doubling alike.
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        s = std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
        break;
      }
      case ScreenMatchMode::Expand:
        s = std::min(sx, sy);
        break;
      case ScreenMatchMode::Shrink:
        s = std::max(sx, sy);
        break;
    }
  }
  // A scale of nothing would turn every canvas unit into infinity.
  return std::isfinite(s) && s > 1e-6f ? s : 1.0f;
}

Vector2 Canvas::size() const {
  // scaleFactor is finite and above zero whatever the settings, so this never divides by zero.
  return Vector2(float(screenSize_.x), float(screenSize_.y)) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::FindCanvas(const SceneObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Canvas* Canvas::FindRootCanvas(const SceneObject& obj) {
  Canvas* found = nullptr;
  // The walk goes on past each match, so the last one found is the topmost.
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

void Canvas::PlaceTransform() {
  if (!isRootCanvas()) return;
  // Canvas units to screen pixels: the canvas centre at the screen centre.
  Transform& t = transform();
  const float s = scaleFactor();
  const Vector3 centre(float(screenSize_.x) * 0.5f, float(screenSize_.y) * 0.5f, 0.0f);
  if (t.parent()) {
    // Under a parent it is the world position that must land on the screen centre; a local one
    // would be shifted by the parent.
    if (t.position() != centre) t.SetPosition(centre);
  } else if (t.localPosition() != centre) {
    t.SetLocalPosition(centre);
  }
  if (t.localScale() != Vector3(s)) t.SetLocalScale(Vector3(s));
  if (t.localRotation() != QuaternionIdentity()) t.SetLocalRotation(QuaternionIdentity());
}

void Canvas::UpdateLayout() {
  if (!isRootCanvas()) {
    if (Canvas* root = FindRootCanvas(gameObject())) root->UpdateLayout();
    return;
  }
  // A size listener that forces a rebuild must not start a pass inside this one.
  if (inPass_) return;
  inPass_ = true;
  PlaceTransform();
  drawList_.clear();
  resized_.clear();
  detail::LayoutPass pass(&drawList_, &resized_);
  pass.RunCanvas(*this);
  inPass_ = false;
  // Told after the pass, so listeners may change the tree freely.
  if (!resized_.empty()) {
    std::vector<Ref<RectTransform>> resized;
    // Moved into a local list first, since a listener may call UpdateLayout, which clears and
    // refills resized_ while this loop is still running.
    resized.swap(resized_);
    for (const auto& r : resized)
      if (r) r->onDimensionsChanged.Invoke();
  }
}

void Canvas::Awake() {
  PlaceTransform();
}

void Canvas::OnEnable() {
  PlaceTransform();
  // Register also pushes the event system's screen size to this canvas, which places the transform
  // again.
  if (runtime().hasEventSystem()) runtime().eventSystem().Register(*this);
}

void Canvas::LateUpdate() {
  if (isRootCanvas()) UpdateLayout();
}

void Canvas::OnDestroy() {
  drawList_.clear();
}

}  // namespace engine
