/*
 * Shows a coin amount in a text, set at once or counted by a tween, and each frame checks whether
 * that text has changed and needs a new letter size.
 */
#include "game/panels/UIMoneyDisplay.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

engine::Routine UIMoneyDisplay::AnimateMoney(int OldMoney, int NewMoney) {
  if (!moneyText) co_return;
  moneyText->text = std::to_string(OldMoney);
  co_await tween::Animate(*moneyText, 1.0f, static_cast<float>(OldMoney), static_cast<float>(NewMoney))->Run();
  // The count ends on the amount itself, whatever the last frame wrote.
  moneyText->text = std::to_string(NewMoney);
}

void UIMoneyDisplay::SetMoney(int money) {
  if (moneyText) moneyText->text = std::to_string(money);
}

void UIMoneyDisplay::LateUpdate() {
  if (!moneyText || maxFontSize <= 0.0f || moneyText->text == fitted_) return;
  fitted_ = moneyText->text;
  // Back to full size first, since the width measured below depends on the current size.
  moneyText->fontSize = maxFontSize;
  const auto* place = moneyText->GetComponent<engine::RectTransform>();
  const float room = place ? place->rect().width : 0.0f;
  const float wide = moneyText->preferredWidth();
  // Width grows with letter size: 120 wide in a room of 90 turns 40 into 30.
  if (room > 0.0f && wide > room) moneyText->fontSize = maxFontSize * room / wide;
}

}  // namespace kestrabo
