#pragma once
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class Scene;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {
class SwipeToRotate;
class UIButtonWithPrice;
class UIDrag;
class UIMoneyDisplay;
class UIPowerUpShower;
struct GameConfig;
struct GameLayers;
}  // namespace kestrabo

namespace kestrabo::detail {

// The gameplay interface on a 1080 x 1920 portrait canvas: the coin count
// and the level's progress bar at the top, the gun column at the right,
// the buy-a-shot button at the bottom left, the slingshot at the bottom
// centre on the aim panel (which also takes the swipes that turn the
// view), and over everything the full-screen fade.
struct GameHud {
  engine::Canvas* canvas = nullptr;
  engine::CanvasGroup* gameplayGroup = nullptr;
  engine::Transform* aimPanel = nullptr;
  UIDrag* aim = nullptr;  // on the slingshot handle; its anchor is set
  SwipeToRotate* swipe = nullptr;
  std::vector<UIPowerUpShower*> guns;
  UIButtonWithPrice* buyAmmo = nullptr;
  std::vector<UIMoneyDisplay*> moneyDisplays;
  engine::Slider* progress = nullptr;
  engine::Text* progressText = nullptr;
  engine::Image* fade = nullptr;
};

GameHud BuildGameHud(engine::Scene& scene, const GameConfig& config, const GameLayers& layers);

}  // namespace kestrabo::detail
