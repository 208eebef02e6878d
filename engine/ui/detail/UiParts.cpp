/*
 * Keeps typed pointers to an object's interface components, so that the casts are repeated only
 * when its component list changes.
 */
#include "engine/ui/detail/UiParts.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::detail {

namespace {
template <class T>
void Take(T*& slot, Component* c) {
  // The first match keeps the slot. One component can fill several: an Image is taken as the
  // graphic as well.
  if (!slot) slot = dynamic_cast<T*>(c);
}
}  // namespace

void UiParts::Refresh(const SceneObject& owner) {
  const auto& comps = owner.components();
  bool same = seen.size() == comps.size();
  // Compares in order, so reordering also forces a rebuild, as it can change which component comes
  // first.
  for (size_t i = 0; same && i < comps.size(); ++i) same = seen[i].get() == comps[i].get();
  if (same) return;

  // The slots must be emptied first, since Take does not replace a pointer already there.
  seen.clear();
  graphic = nullptr;
  image = nullptr;
  text = nullptr;
  group = nullptr;
  canvas = nullptr;
  layout = nullptr;
  element = nullptr;
  fitter = nullptr;
  slider = nullptr;
  button = nullptr;
  for (const auto& owned : comps) {
    Component* c = owned.get();
    seen.emplace_back(c);
    Take(graphic, c);
    Take(image, c);
    Take(text, c);
    Take(group, c);
    Take(canvas, c);
    Take(layout, c);
    Take(element, c);
    Take(fitter, c);
    Take(slider, c);
    Take(button, c);
  }
}

RectTransform* FindRect(const SceneObject& obj) {
  for (const auto& c : obj.components()) {
    const Component& component = *c;
    // The exact type is tried first, as comparing type ids avoids a dynamic cast.
    if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
  }
  return obj.GetComponent<RectTransform>();  // a class derived from it
}

}  // namespace engine::detail
