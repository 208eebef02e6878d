#pragma once

namespace engine {
class Button;
class Canvas;
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

class UIAddShotsPanel;
class UIMoneyPanel;
struct UiConfig;

// The modal reward and offer panels, built over everything on the canvas.
struct RewardPanels {
  UIMoneyPanel* idleMoney = nullptr;
  UIMoneyPanel* claimMoney = nullptr;
  UIAddShotsPanel* addShots = nullptr;
  UIAddShotsPanel* addTime = nullptr;
  // The buttons that start a rewarded card, and the plain ones.
  engine::Button* idleAd = nullptr;
  engine::Button* claimAd = nullptr;
  engine::Button* addShotsAd = nullptr;
  engine::Button* addTimeAd = nullptr;
};

// Call inside a scene construction. The panels' own coin displays show the
// player's coins (the flying coins' target).
RewardPanels BuildRewardPanels(engine::Scene& scene, engine::Canvas& canvas, const UiConfig& look);

}  // namespace kestrabo
