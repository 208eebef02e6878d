/*
 * Builds the screens around an existing HUD, then hands their parts to the HUD's UI manager and
 * connects the navigation buttons to it. The HUD must be complete first: its manager is used
 * without a check, while its fade may be absent. The opener is created last and only keeps the
 * start screen's index for later.
 */
#include "game/scene/ScreensRig.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/config/UiConfig.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/ScreenAtStart.h"
#include "game/hud/UIManager.h"
#include "game/panels/MoneyDisplayBuilder.h"

namespace kestrabo {

ScreensRig ScreensRig::Build(engine::Scene& scene, engine::Canvas& canvas, const Hud& hud, const UiConfig& look,
                             int startScreen) {
  ScreensRig rig;
  rig.screens = BuildScreens(scene, canvas, look, hud.root);
  const Screens& s = rig.screens;
  // The fade covers everything, the screens and the quit question too.
  if (hud.fade) hud.fade->transform().SetAsLastSibling();

  rig.shopCoins = &BuildMoneyDisplay(scene, *s.shopCoinsSlot, look.colors.coin);

  UIManager& ui = *hud.ui;
  ui.GlobalPanel = s.strip;
  ui.QuitPanel = s.quit;
  ui.CustomizeShop = s.customize;
  ui.ShopExplamationPanel = s.shopMark;
  ui.AllMoneyDisplaysList.push_back(rig.shopCoins);

  UIManager* manager = &ui;
  // The listeners hold a copy of the manager's pointer, so the manager must live as long as these
  // buttons. Both back buttons lead to screen 1, the gameplay.
  s.shopButton->AddListener([manager] { manager->ChangeToPanel(0); });
  s.settingsButton->AddListener([manager] { manager->ChangeToPanel(2); });
  s.shopBack->AddListener([manager] { manager->ChangeToPanel(1); });
  s.settingsBack->AddListener([manager] { manager->ChangeToPanel(1); });

  rig.opener = &scene.CreateObject("ScreenAtStart").AddComponent<ScreenAtStart>();
  rig.opener->myUIManager = manager;
  rig.opener->panelIndex = startScreen;
  return rig;
}

}  // namespace kestrabo
