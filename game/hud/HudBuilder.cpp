/*
 * Builds the gameplay interface as a tree of rectangles and hands back pointers to its parts in a
 * Hud. BuildHud lays out the aiming part, the power-up layer, the gun row and the top bar under
 * one root, then puts the fade beside that root. The helpers fill in the shared Hud as they go, so
 * the UIManager is created and wired only after they have run. From then on button taps reach the
 * UIManager through listeners, and the aiming control's hide signal shrinks the aiming panel to
 * nothing.
 */
#include "game/hud/HudBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/common/GunKinds.h"
#include "game/economy/ProjCounter.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/hud/detail/GunButtonBuilder.h"
#include "game/panels/MoneyDisplayBuilder.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/panels/UiBuild.h"
#include "game/shooting/UIDrag.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

namespace {

// The handle sits in the anchor and the anchor in the panel. The tutorial's test for a fully grown
// handle climbs exactly these three levels, so another rectangle between them would leave the
// panel's scale unchecked.
void BuildAim(Scene& scene, Transform* root, const HudOptions& o, Hud& hud) {
  RectTransform& aimPanel = UiFill(scene, "AimPanel", root);
  // The whole screen takes the dragging finger, so the handle follows it anywhere.
  UiImage(aimPanel, Color::Clear(), 0.0f, {}, true);
  // Rectangles take full sizes while the options hold radii: the default 115 and 85 give a ring
  // 230 across and a handle 170 across.
  const float ring = 2.0f * o.anchorRadius, knob = 2.0f * o.handleRadius;
  RectTransform& anchor = UiRect(scene, "SlingshotAnchor", &aimPanel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f},
                                 {0.5f, 0.5f}, {0.0f, o.anchorHeight}, {ring, ring});
  UiImage(anchor, Color{1.0f, 1.0f, 1.0f, 0.35f}, o.anchorRadius, "circle");
  RectTransform& handle = UiRect(scene, "SlingshotHandle", &anchor.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {0.0f, 0.0f}, {knob, knob});
  UiImage(handle, o.handleColor, o.handleRadius, "circle", true);
  RectTransform& icon =
      UiRect(scene, "Icon", &handle.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  UiImage(icon, Color::White(), 0.0f, "icon:crosshairs");
  hud.aim = &handle.gameObject().AddComponent<UIDrag>();
  hud.aim->ParentGo = &anchor.transform();
  hud.aimPanel = &aimPanel.transform();
  hud.handleAnchor = &anchor.transform();
}

void BuildGunRow(Scene& scene, Transform* root, const HudOptions& o, Hud& hud) {
  const float step = o.gunButtonSize + o.gunButtonGap;
  // Five buttons and the four gaps between them, 878 units with the defaults, where one step is
  // 182. Slot 4 then sits at 0 and slot 0 at -728, so the left edge of slot 0 meets the row's own.
  const float width = 5.0f * o.gunButtonSize + 4.0f * o.gunButtonGap;
  RectTransform& row = UiRect(scene, "GunRow", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, o.bottomStrip},
                              {width, o.gunButtonSize});
  for (ProjectileType kind : kGunButtonKinds) {
    // Buttons are placed by their bottom-right corner from the row's bottom right.
    const Vector2 at(-step * float(4 - WeaponSlot(kind)), 0.0f);
    UIPowerUpShower& gun = detail::BuildGunButton(scene, row.transform(), kind, at, o.gunButtonSize, o.buyNew);
    gun.IsTemporary = IsTemporaryGun(kind);
    // The normal ball never runs out; a level gun is there whenever a level
    // hands it shots. Bought and lent guns start unowned.
    if (kind == ProjectileType::Normal) {
      gun.projCounter->Activated = true;
      gun.projCounter->Count = -1;
    } else if (IsLevelGun(kind)) {
      gun.projCounter->Activated = true;
    }
    // The list follows the order of kGunButtonKinds, while the place on screen comes from
    // WeaponSlot, so an index into it is not a slot number.
    hud.guns.push_back(&gun);
  }
  // Over the row, moved over whichever gun is taken in hand.
  hud.buyAmmo = &detail::BuildBuyAmmoButton(scene, row.transform(), {-o.gunButtonSize * 0.5f, o.gunButtonSize + 24.0f},
                                            o.buttonPress);
}

void BuildTopBar(Scene& scene, Transform* root, const HudOptions& o, Hud& hud) {
  // Progress of the model's destruction, top centre.
  // A dark track and a deep fill: the white count over them reads on either.
  RectTransform& bar =
      UiRect(scene, "ProgressBar", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {470.0f, 64.0f});
  UiImage(bar, o.barTrack, 32.0f);
  // The inset of 8 leaves 48 of the bar's 64 units in height; the fill's corner radius of 24 is
  // half of that, which rounds its ends.
  RectTransform& fillArea = UiFill(scene, "FillArea", &bar.transform(), 8.0f);
  RectTransform& fill = UiFill(scene, "Fill", &fillArea.transform());
  UiImage(fill, o.barFill, 24.0f);
  auto& slider = bar.gameObject().AddComponent<Slider>();
  slider.fillRect = &fill;
  slider.value = 0.0f;
  RectTransform& label = UiFill(scene, "Text", &bar.transform());
  hud.progressText = &UiLabel(label, "", 40.0f);  // until a model is counted
  hud.progress = &slider;

  // Coins, top right.
  RectTransform& coins =
      UiRect(scene, "Coins", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-36.0f, -64.0f}, {250.0f, 96.0f});
  hud.money = &BuildMoneyDisplay(scene, coins, o.coinGold);
}

}  // namespace

// Null when the interface shows no button for this kind, so test the result before using it.
UIPowerUpShower* Hud::Gun(ProjectileType kind) const {
  for (UIPowerUpShower* g : guns)
    if (g->ProjType == kind) return g;
  return nullptr;
}

Hud BuildHud(Scene& scene, Canvas& canvas, const HudOptions& o) {
  Hud hud;
  Transform* canvasT = &canvas.transform();
  RectTransform& root = UiFill(scene, "GameplayHUD", canvasT);
  hud.root = &root;
  Transform* r = &root.transform();

  // Goes first so that the later siblings lie above its full-screen touch area; built after them,
  // it would cover the gun buttons and take their taps.
  BuildAim(scene, r, o, hud);

  // The group covers this layer alone. The gun row and the top bar hang on the root, so changing
  // the group leaves them as they are.
  RectTransform& powerUps = UiFill(scene, "PowerUpsAndMoney", r);
  hud.gamePlay = &powerUps.gameObject().AddComponent<CanvasGroup>();
  hud.powerUpBar = &powerUps.transform();

  BuildGunRow(scene, r, o, hud);
  BuildTopBar(scene, r, o, hud);

  // Last, so it covers everything while opaque.
  RectTransform& fade = UiFill(scene, "Fade", canvasT);
  hud.fade = &UiImage(fade, o.fadeColor, 0.0f, {}, true);

  SceneObject& managerObject = scene.CreateObject("UIManager");
  UIManager& ui = managerObject.AddComponent<UIManager>();
  ui.BuyNewAmmoButton = hud.buyAmmo;
  ui.AimPanel = hud.aimPanel;
  ui.AllMoneyDisplaysList = {hud.money};
  ui.fadeInOutImage = hud.fade;
  ui.ProgressSlider = hud.progress;
  ui.Slidertext = hud.progressText;
  ui.GamePlayCanvasGroup = hud.gamePlay;
  hud.ui = &ui;
  // Hidden by scale rather than deactivated, so the panel object stays active and has to be scaled
  // up again to show.
  hud.aim->onHideAimPanel.Connect([manager = &ui] {
    if (manager->AimPanel) manager->AimPanel->SetLocalScale(Vector3(0.0f));
  });

  // The listeners hold the component pointers, not the Hud: that is a local returned by value, and
  // a reference to it would outlive it.
  UIManager* manager = &ui;
  for (UIPowerUpShower* gun : hud.guns)
    gun->GetComponent<Button>()->AddListener([manager, gun] { manager->PressGunButton(gun); });
  hud.buyAmmo->myButton->AddListener([manager] { manager->PressBuyAmmoButton(); });
  return hud;
}

}  // namespace kestrabo
