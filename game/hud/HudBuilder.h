#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "game/common/ProjectileType.h"
#include "game/config/UiConfig.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class UIButtonWithPrice;
class UIDrag;
class UIManager;
class UIMoneyDisplay;
class UIPowerUpShower;

// The look of the gameplay HUD. Canvas units of the 1080 x 1920 portrait
// reference.
struct HudOptions {
  float gunButtonSize = 150.0f;
  float gunButtonGap = 32.0f;
  float bottomStrip = 150.0f;  // kept free below the gun row (the banner strip and the thumb)
  engine::Color fadeColor{0.99f, 0.97f, 0.93f, 1.0f};
  engine::Color barFill{0.11f, 0.47f, 0.20f, 1.0f};    // deep enough for the white count over it
  engine::Color barTrack{0.12f, 0.10f, 0.24f, 0.92f};  // the coin display's dark glass, nearly opaque
  engine::Color coinGold{1.0f, 0.80f, 0.20f, 1.0f};
  engine::Color handleColor{1.0f, 0.55f, 0.25f, 1.0f};
  TweenConfig buyNew = UiAnimations{}.buyNew;            // a gun button's punch when a shot is bought or spent
  TweenConfig buttonPress = UiAnimations{}.buttonPress;  // the buy-a-shot button pressed
  // The slingshot: the ring's centre above the bottom edge and the sizes of
  // the ring and the handle.
  float anchorHeight = 600.0f;
  float anchorRadius = 115.0f;
  float handleRadius = 85.0f;
};

// Everything the HUD builder made, for the scene to wire.
struct Hud {
  UIManager* ui = nullptr;
  engine::RectTransform* root = nullptr;  // the gameplay HUD under the fade
  engine::Image* fade = nullptr;          // covers the whole canvas while opaque
  // One button per gun kind the interface shows, Normal first; the scene
  // gives them to SaveLoadManager.AllGunsTypes.
  std::vector<UIPowerUpShower*> guns;
  UIButtonWithPrice* buyAmmo = nullptr;
  UIDrag* aim = nullptr;                      // the slingshot handle
  engine::Transform* aimPanel = nullptr;      // the aiming part, shown before each shot
  engine::Transform* handleAnchor = nullptr;  // where the handle rests
  UIMoneyDisplay* money = nullptr;
  engine::Slider* progress = nullptr;
  engine::Text* progressText = nullptr;
  engine::CanvasGroup* gamePlay = nullptr;  // holds the power-up bar
  engine::Transform* powerUpBar = nullptr;  // where the power-up buttons go

  UIPowerUpShower* Gun(ProjectileType kind) const;
};

// Builds the gameplay HUD on `canvas` for a portrait phone screen: coins
// top right, the progress bar top centre, the gun buttons in a row above
// the bottom strip, the buy-ammunition button over the row's left end and
// the slingshot handle bottom centre; the fade image covers it all. Makes
// the UIManager with its HUD fields set; the taps of the gun and
// buy-ammunition buttons go to it. Call inside a scene construction.
Hud BuildHud(engine::Scene& scene, engine::Canvas& canvas, const HudOptions& options = {});

}  // namespace kestrabo
