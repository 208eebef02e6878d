/*
 * Pops the settings entries in: Awake builds one tween per entry, OnEnable rewinds them into a new
 * list, and OpenPanel plays that list.
 */
#include "game/panels/UISettingsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/detail/EntryPopIn.h"
#include "game/tween/AnimateList.h"

namespace kestrabo {

namespace {
constexpr float kPopTime = 0.5f;
constexpr float kSpacing = 0.1f;
}  // namespace

void UISettingsPanel::Awake() {
  AllAnimations = detail::EntryPopIn::Build(Entryes, kPopTime);
}

void UISettingsPanel::OnEnable() {
  AnimList = detail::EntryPopIn::Restart(*this, AllAnimations, kSpacing);
}

void UISettingsPanel::OpenPanel() {
  if (ThisPanel) ThisPanel->gameObject().SetActive(true);
  // Tested after the activation above, which can itself bring on OnEnable and so create the list.
  if (AnimList && isActiveAndEnabled()) StartRoutine(AnimList->Run());
}

}  // namespace kestrabo
