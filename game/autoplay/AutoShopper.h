#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class EventSystem;
}  // namespace engine

namespace kestrabo {

class BotFinger;
class PowerUp;
class SaveLoadManager;
class ShootingManager;
class UIButtonWithPrice;
class UIManager;
class UINewSkinButton;

// The bot's visits to the shop, made with taps like a player's: now and
// then between shots it opens the shop, buys what its coins reach (the
// upgrades, a random skin, the next gun), takes one of its skins, goes back
// and buys a shot of the gun in hand when it can. A purse a hundred times
// the dearest upgrade goes on with the upgrades past the usual few.
class AutoShopper : public engine::Component {
 public:
  uint32_t seed = 0;
  UIManager* ui = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  ShootingManager* shooting = nullptr;
  engine::Button* shopButton = nullptr;  // on the gameplay screen
  engine::Button* shopBack = nullptr;
  std::vector<PowerUp*> powerUps;
  std::vector<UINewSkinButton*> skins;
  UIButtonWithPrice* buyAmmo = nullptr;
  float visitChance = 0.5f;   // at each new level number, the chance of a visit
  int purchasesPerVisit = 3;  // unless rich

  int visits = 0;
  int taps = 0;

  void Awake() override;
  // Between shots: a visit when it is time for one.
  engine::Routine MaybeShop();

 private:
  engine::Routine Visit();
  engine::Routine Wait(int frames);
  bool Tap(engine::Button* button);
  engine::EventSystem& events();
  BotFinger touch();  // the bot's finger, through the input layer

  engine::Random random_;
  int lastLevel_ = -1;
};

}  // namespace kestrabo
