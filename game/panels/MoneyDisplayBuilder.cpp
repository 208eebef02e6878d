/*
 * Fits out an existing rectangle as a coin display: it adds a backdrop, a coin picture and an
 * amount label, then points a UIMoneyDisplay at the rectangle and the label.
 */
#include "game/panels/MoneyDisplayBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/panels/UiBuild.h"

namespace kestrabo {

using namespace engine;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

UIMoneyDisplay& BuildMoneyDisplay(Scene& scene, RectTransform& coins, Color coinGold) {
  UiImage(coins, Color{0.12f, 0.10f, 0.24f, 0.55f}, 48.0f);
  // The coin spans 12 to 84 units from the left; the amount runs from 96 to 22 short of the right
  // edge, which leaves a gap of 12.
  RectTransform& coin = UiRect(scene, "Coin", &coins.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {72, 72});
  UiImage(coin, coinGold, 0.0f, "icon:coin");
  // Starts right of the coin (12 + 72 units) with a little gap.
  RectTransform& amount = UiRect(scene, "Amount", &coins.transform(), {0, 0}, {1, 1}, {1, 0.5f}, {-22, 0}, {-118, 0});
  Text& amountText = UiLabel(amount, "0", 52.0f);
  amountText.alignment = TextAnchor::MiddleRight;
  auto& display = coins.gameObject().AddComponent<UIMoneyDisplay>();
  display.RectTrans = &coins;
  display.moneyText = &amountText;
  // Read from the label just made, so the display's limit follows the 52 given above.
  display.maxFontSize = amountText.fontSize;
  return display;
}

}  // namespace kestrabo
