#pragma once

namespace engine {
class Button;
class Canvas;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

class UIGameplayPanel;
class UIGlobalPanel;
class UIQuitPanel;
class UISettingsPanel;
class UIShopPanel;
class UIShopSubPanel;
struct UiConfig;

// Everything the screens builder made, for the scene to wire and for the
// shop and settings contents to be placed into.
struct Screens {
  // A portrait column of the reference width, the window's full height,
  // centred: on a landscape window the interface keeps its phone shape and
  // the 3D view fills the rest.
  engine::RectTransform* column = nullptr;
  engine::RectTransform* safeArea = nullptr;  // the column's usable part, holding the strip
  UIGlobalPanel* strip = nullptr;
  UIShopPanel* shop = nullptr;
  UIGameplayPanel* gameplay = nullptr;
  UISettingsPanel* settings = nullptr;
  UIShopSubPanel* customize = nullptr;  // the shop's customisation page
  UIQuitPanel* quit = nullptr;

  engine::Button* shopButton = nullptr;      // on the gameplay screen
  engine::Button* settingsButton = nullptr;  // on the gameplay screen
  engine::Transform* shopMark = nullptr;     // the exclamation mark on the shop icon
  engine::Button* shopBack = nullptr;
  engine::Button* settingsBack = nullptr;
  engine::Button* quitYes = nullptr;
  engine::Button* quitNo = nullptr;

  // Where the contents go: the power-up buttons, the skins, a coin
  // display in the shop's header, and the switch of each settings row
  // (sound, music, HD graphics) and the rating link's button.
  engine::RectTransform* powerUpsSlot = nullptr;
  engine::RectTransform* skinsSlot = nullptr;
  engine::RectTransform* shopCoinsSlot = nullptr;
  engine::RectTransform* soundSlot = nullptr;
  engine::RectTransform* musicSlot = nullptr;
  engine::RectTransform* hdGraphicsSlot = nullptr;
  engine::RectTransform* rateUsSlot = nullptr;
};

// Builds the strip of the shop, gameplay and settings screens on the
// canvas, the gameplay screen's shop and settings icons, and the quit
// question over it all; `gameplayHud` (optional) moves into the gameplay
// screen. Call inside a scene construction.
Screens BuildScreens(engine::Scene& scene, engine::Canvas& canvas, const UiConfig& look,
                     engine::RectTransform* gameplayHud = nullptr);

}  // namespace kestrabo
