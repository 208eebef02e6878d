/*
 * Builds interface objects in code. UiRect makes the object and its rectangle under a parent,
 * UiFill is UiRect with stretched anchors, and UiImage and UiLabel add something to draw to a
 * rectangle already made. Each returns a reference to the component it added, so the caller can go
 * on setting it.
 */
#pragma once
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrabo::detail {

// Small helpers for building interface trees in code, for every scene
// that builds an interface.
inline engine::RectTransform& UiRect(engine::Scene& scene, const char* name, engine::Transform* parent,
                                     engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 pivot,
                                     engine::Vector2 position, engine::Vector2 size) {
  engine::SceneObject& o = scene.CreateObject(name, parent);
  auto& r = o.AddComponent<engine::RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

// A rectangle filling its parent, inset by `inset` canvas units.
inline engine::RectTransform& UiFill(engine::Scene& scene, const char* name, engine::Transform* parent,
                                     float inset = 0.0f) {
  // With the anchors on the parent's corners, sizeDelta is added to the parent's size: an inset of
  // 10 gives -20 both ways, 10 off each side.
  return UiRect(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
}

// Takes no touches unless asked, so decoration does not block what lies beneath.
inline engine::Image& UiImage(engine::RectTransform& r, engine::Color color, float cornerRadius = 0.0f,
                              std::string sprite = {}, bool raycastTarget = false) {
  auto& img = r.gameObject().AddComponent<engine::Image>();
  img.color = color;
  img.cornerRadius = cornerRadius;
  img.sprite = std::move(sprite);
  img.raycastTarget = raycastTarget;
  return img;
}

inline engine::Text& UiLabel(engine::RectTransform& r, std::string text, float size,
                             engine::Color color = engine::Color::White()) {
  auto& t = r.gameObject().AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  // Labels let touches through to the control they sit on.
  t.raycastTarget = false;
  return t;
}

}  // namespace kestrabo::detail
