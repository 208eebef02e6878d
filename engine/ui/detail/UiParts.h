#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class SceneObject;
class Graphic;
class Image;
class Text;
class CanvasGroup;
class Canvas;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class Slider;
class Button;
class RectTransform;
}  // namespace engine

namespace engine::detail {

// The interface components of one object, found once and looked up again
// only when the object's component list changes. The snapshot holds Refs,
// so a destroyed component can never be mistaken for a new one at the same
// address.
struct UiParts {
  std::vector<Ref<Component>> seen;
  Graphic* graphic = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  CanvasGroup* group = nullptr;
  Canvas* canvas = nullptr;
  LayoutGroup* layout = nullptr;
  LayoutElement* element = nullptr;
  ContentSizeFitter* fitter = nullptr;
  Slider* slider = nullptr;
  Button* button = nullptr;

  void Refresh(const SceneObject& owner);
};

// The object's RectTransform, found without a dynamic cast in the usual
// case; the layout pass asks this of every element every frame.
RectTransform* FindRect(const SceneObject& obj);

}  // namespace engine::detail
