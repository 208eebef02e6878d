#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/PauseHold.h"

namespace engine {
class AdvertisingClient;
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

// Draws what the advertising client shows: the full-screen card, with one
// of the game's animals turning and a tip, its progress and the skip
// control, and the banner strip at the bottom. The game stands still while
// a card is up.
class AdCardView : public engine::Component {
 public:
  std::shared_ptr<engine::AdvertisingClient> client;
  engine::Transform* card = nullptr;    // inactive while no card shows
  engine::Transform* banner = nullptr;  // inactive until the banner is shown
  engine::Transform* animal = nullptr;  // turned while the card shows
  engine::Image* animalImage = nullptr;
  std::vector<std::string> animals;               // icon sprites, one a card in turn
  engine::RectTransform* progressFill = nullptr;  // its width follows the card's progress
  engine::Text* tipText = nullptr;
  engine::Text* countdownText = nullptr;
  engine::Button* skipButton = nullptr;
  engine::Text* skipCaption = nullptr;
  std::vector<std::string> tips;
  float progressWidth = 800.0f;

  void LateUpdate() override;

 private:
  engine::PauseHold cardPause_;
  int cardsSeen_ = 0;
};

}  // namespace kestrabo
