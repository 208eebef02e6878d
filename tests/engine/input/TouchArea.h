#pragma once
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// An event system on a 540 x 960 screen and a full-screen, invisible
// interface target, for a test to add its listeners to.
inline SceneObject& AddTouchArea(Runtime& rt) {
  EventSystem::Install(rt)->SetScreenSize(540, 960);
  SceneObject& c = rt.scene().CreateObject("Canvas");
  c.AddComponent<RectTransform>();
  c.AddComponent<Canvas>();
  SceneObject& area = rt.scene().CreateObject("Area", &c.transform());
  auto& r = area.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  area.AddComponent<Image>().color = {1, 1, 1, 0};
  return area;
}

}  // namespace engine::test
