/*
 * Builds a small UI scene for widget tests and records the pointer events that reach a component.
 * SetUp makes the canvas root, and Element and Box hang rectangles under it, so they work only
 * after SetUp has run. Tests then feed input through the event system and step the runtime before
 * reading what the canvas drew. PointerLog writes tagged entries into a vector that the test owns,
 * so several logs can share one vector to show the order between components.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// A runtime with an event system and one 1080 x 1920 canvas.
struct UiFixture : ::testing::Test {
  Runtime rt;
  // Declared after rt, since members are initialised in declaration order and Install needs a live
  // runtime.
  std::shared_ptr<EventSystem> es = EventSystem::Install(rt);
  SceneObject* root = nullptr;
  Canvas* canvas = nullptr;

  void SetUp() override {
    root = &rt.scene().CreateObject("Canvas");
    root->AddComponent<RectTransform>();
    canvas = &root->AddComponent<Canvas>();
    es->SetScreenSize(1080, 1920);
  }

  RectTransform& Element(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta) {
    // A null parent means the canvas root.
    SceneObject& obj = rt.scene().CreateObject(name, parent ? &parent->transform() : &root->transform());
    auto& rect = obj.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = anchoredPosition;
    rect.sizeDelta = sizeDelta;
    return rect;
  }

  // A centred image of the given pixel rectangle on the 1080 x 1920 canvas.
  Image& Box(const std::string& name, SceneObject* parent, float x, float y, float w, float h) {
    // With the anchors and pivot all at zero, x and y offset the box's own corner from the
    // parent's corner, and sizeDelta is the full size.
    RectTransform& r = Element(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    return r.gameObject().AddComponent<Image>();
  }
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

// Records the pointer events a component receives, in order.
struct PointerLog : Component {
  // Not owned, and may stay null; then only last and dragDeltas are kept.
  std::vector<std::string>* log = nullptr;
  std::string tag;
  std::vector<Vector2> dragDeltas;
  PointerEventData last;

  void Note(const char* what, const PointerEventData& e) {
    last = e;
    if (log) log->push_back(tag + ":" + what);
  }
  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
  void OnDrag(const PointerEventData& e) override {
    dragDeltas.push_back(e.delta);
    Note("drag", e);
  }
  void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

}  // namespace engine::test
