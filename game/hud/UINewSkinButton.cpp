/*
 * Switches a shop skin between its owned and hidden faces and toggles its frame. EnableSkin writes
 * the frame too, so SelectSkin has to be called after it to have the last word.
 */
#include "game/hud/UINewSkinButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace kestrabo {

void UINewSkinButton::EnableSkin(bool Value) {
  if (Button) Button->interactable = Value;
  if (UnhiddenImage) UnhiddenImage->gameObject().SetActive(Value);
  if (HiddenText) HiddenText->gameObject().SetActive(!Value);
  if (SelectedEdgeImage) SelectedEdgeImage->gameObject().SetActive(!Value);
  Aquired = Value;
}

void UINewSkinButton::SelectSkin(bool Value) {
  if (SelectedEdgeImage) SelectedEdgeImage->gameObject().SetActive(Value);
}

}  // namespace kestrabo
