#pragma once
#include <string>

#include "engine/math/Color.h"
#include "game/config/TweenConfig.h"

namespace kestrabo {

// The interface's palette.
struct UiColors {
  engine::Color panel{1.0f, 0.97f, 0.9f, 1.0f};  // panels and cards
  engine::Color panelText{0.2f, 0.16f, 0.28f, 1.0f};
  engine::Color button{0.27f, 0.72f, 0.35f, 1.0f};  // claim, yes, buy
  engine::Color buttonText{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color adButton{1.0f, 0.62f, 0.12f, 1.0f};  // buttons that start an advertisement
  engine::Color declineButton{0.62f, 0.6f, 0.66f, 1.0f};
  engine::Color coin{1.0f, 0.82f, 0.2f, 1.0f};
  engine::Color accent{1.0f, 0.42f, 0.3f, 1.0f};   // exclamation marks, selection frames
  engine::Color backdrop{0.0f, 0.0f, 0.0f, 1.0f};  // behind modal panels (faded to half)
  engine::Color hudText{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color screen{0.16f, 0.12f, 0.30f, 0.94f};  // behind the shop and settings screens

  friend bool operator==(const UiColors&, const UiColors&) = default;
};

// The phrases the interface shows besides those the game composes itself.
struct UiTexts {
  std::string idleMoneyTitle{"WELCOME BACK!"};
  std::string idleMoneyCaption{"Your coins kept piling up while you were away"};
  std::string levelRewardTitle{"LEVEL CLEARED!"};
  std::string claim{"Claim"};
  std::string addShotsTitle{"OUT OF SHOTS!"};
  std::string addTimeTitle{"TIME'S UP!"};
  std::string noThanks{"No thanks"};
  std::string quitQuestion{"Leaving already?"};
  std::string quitYes{"Quit"};
  std::string quitNo{"Keep playing"};
  std::string shopTitle{"SHOP"};
  std::string settingsTitle{"SETTINGS"};
  std::string upgrades{"Upgrades"};  // the shop's heading over the power-ups
  std::string skins{"Skins"};
  std::string sound{"Sound"};
  std::string music{"Music"};
  std::string hdGraphics{"HD graphics"};
  std::string rateUs{"Rate us"};
  std::string adTitle{"ADVERTISEMENT"};
  std::string adSkip{"Skip"};

  friend bool operator==(const UiTexts&, const UiTexts&) = default;
};

// The animations of the interface's players.
struct UiAnimations {
  TweenConfig panelIn{0.45f, Ease::Out, With::Back, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  TweenConfig panelOut{0.3f, Ease::In, With::Back, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
  TweenConfig starIn{0.6f, Ease::Out, With::Elastic, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  TweenConfig starOut{0.3f, Ease::In, With::Back, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
  // A gun button's punch when a shot is bought or spent.
  TweenConfig buyNew{0.35f, Ease::Out, With::Bounce, {1.25f, 1.25f, 1.0f}, {1.0f, 1.0f, 1.0f}};
  TweenConfig buttonPress{0.2f, Ease::Out, With::Back, {0.85f, 0.85f, 1.0f}, {1.0f, 1.0f, 1.0f}};

  friend bool operator==(const UiAnimations&, const UiAnimations&) = default;
};

// The frame of the shop and settings screens and the gameplay screen's
// icons, in canvas units of the 1080 x 1920 reference.
struct UiLayout {
  float headerHeight = 190.0f;  // title bar of the shop and settings screens
  float iconButton = 130.0f;    // round buttons: shop, settings, back
  float margin = 40.0f;         // from the column's edges

  friend bool operator==(const UiLayout&, const UiLayout&) = default;
};

struct UiConfig {
  UiColors colors;
  UiLayout layout;
  UiTexts texts;
  UiAnimations animations;

  friend bool operator==(const UiConfig&, const UiConfig&) = default;
};

}  // namespace kestrabo
