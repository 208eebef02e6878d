#include "game/panels/UIShopSubPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/detail/EntryPopIn.h"
#include "game/tween/AnimateList.h"

namespace kestrabo {

namespace {
constexpr float kPopTime = 0.3f;
constexpr float kSpacing = 0.05f;
}  // namespace

void UIShopSubPanel::Awake() {
  AllAnimations = detail::EntryPopIn::Build(Entryes, kPopTime);
}

void UIShopSubPanel::OnEnable() {
  AnimList = detail::EntryPopIn::Restart(*this, AllAnimations, kSpacing);
  AnimList->ResetToStart();
}

void UIShopSubPanel::EnablePanel() {
  if (ThisPanel) ThisPanel->gameObject().SetActive(true);
  // The page may have been shown by the line above: OnEnable made the list.
  if (AnimList && isActiveAndEnabled()) StartRoutine(AnimList->Run());
}

}  // namespace kestrabo
