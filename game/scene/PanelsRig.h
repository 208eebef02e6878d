#pragma once
#include <memory>

#include "game/panels/RewardPanelsBuilder.h"

namespace engine {
class AdvertisingClient;
class Canvas;
class Scene;
}  // namespace engine

namespace kestrabo {

class AdCardView;
class AdsManager;
class GameManager;
class LevelManager;
class SaveLoadManager;
class UIManager;
struct GameConfig;
struct ServiceClients;

struct PanelsRigOptions {
  engine::Canvas* canvas = nullptr;
  UIManager* ui = nullptr;
  LevelManager* level = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  GameManager* game = nullptr;
  const GameConfig* config = nullptr;
  std::shared_ptr<engine::AdvertisingClient> ads;  // none: the scene has no advertising
  std::shared_ptr<ServiceClients> services;        // none: no outside services start
};

// The reward and offer panels, the advertising manager with its card and
// banner, and the outside services' start-up, wired into the interface.
struct PanelsRig {
  RewardPanels panels;
  AdsManager* ads = nullptr;
  AdCardView* adView = nullptr;

  static PanelsRig Build(engine::Scene& scene, const PanelsRigOptions& options);
};

}  // namespace kestrabo
