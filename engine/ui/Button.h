#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A clickable control: a click (press and release over the same button)
// calls the onClick listeners, unless the button or an interface group
// above it is not interactable. The graphic on the same object is drawn
// with pressedTint while a pointer holds it and disabledTint while it is
// not interactable.
class Button : public Component {
 public:
  bool interactable = true;
  UiEvent onClick;
  Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabledTint = Color::White();  // the game shows availability through group alpha

  int AddListener(UiEvent::Listener listener) { return onClick.AddListener(std::move(listener)); }
  void RemoveListener(int id) { onClick.RemoveListener(id); }
  void RemoveAllListeners() { onClick.RemoveAllListeners(); }

  // Own flag, active and enabled, and every interface group above interactable.
  bool IsInteractable() const;
  bool isPressed() const { return pressCount_ > 0 && IsInteractable(); }
  // The tint the drawing applies to the graphic now; TintFor takes the
  // interface groups' interactable state from the caller.
  Color currentTint() const;
  Color TintFor(bool groupsInteractable) const;
  // Clicks from code (keys, tests): the same checks as a pointer click.
  void Press();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  int pressCount_ = 0;
};

}  // namespace engine
