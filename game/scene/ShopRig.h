#pragma once
#include <vector>

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace kestrabo {

class FreeCoinsButton;
class PowerUp;
class SettingsManager;
class ShootingManager;
class ShopManager;
class UINewSkinButton;
struct FlowRig;
struct GameConfig;
struct ModelDatabase;
struct ScreensRig;

// The shop's contents (the six power-up buttons and the nine skins) and the
// settings switches, placed into the screens' slots and wired to the
// progress manager.
struct ShopRig {
  std::vector<PowerUp*> powerUps;  // by PowerUpType value
  std::vector<engine::Button*> powerUpButtons;
  std::vector<UINewSkinButton*> skins;
  ShopManager* shop = nullptr;
  SettingsManager* settings = nullptr;
  FreeCoinsButton* freeCoins = nullptr;
  engine::Button* soundSwitch = nullptr;
  engine::Button* musicSwitch = nullptr;
  engine::Button* hdGraphicsSwitch = nullptr;
  engine::Button* rateUs = nullptr;

  static ShopRig Build(engine::Scene& scene, const GameConfig& cfg, const ScreensRig& screens, const FlowRig& flow,
                       ShootingManager& shooting, const ModelDatabase* looks);
};

}  // namespace kestrabo
