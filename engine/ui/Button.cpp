/*
 * Counts the pointers held down on the button, picks the tint from that and gates its clicks.
 * Pointer clicks and clicks from code both go through Press, which checks the button and its
 * groups at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Resolve(gameObject()).interactable;
}

Color Button::currentTint() const {
  return TintFor(CanvasGroup::Resolve(gameObject()).interactable);
}

Color Button::TintFor(bool groupsInteractable) const {
  if (!(interactable && isActiveAndEnabled() && groupsInteractable)) return disabledTint;
  return pressCount_ > 0 ? pressedTint : Color::White();
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  ++pressCount_;
}

void Button::OnPointerUp(const PointerEventData&) {
  // A release can arrive after OnDisable has zeroed the count, which must not go negative.
  if (pressCount_ > 0) --pressCount_;
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

void Button::OnDisable() {
  pressCount_ = 0;
}

}  // namespace engine
