/*
 * Lays out the gameplay interface under one canvas and returns pointers to the parts that other
 * code drives. The order of creation is also the drawing order: the full-screen aim panel comes
 * first and lies beneath the buttons, and the fade comes last and covers everything. Placement
 * uses anchors on the screen's edges with fixed offsets, so the parts keep to their corners when
 * the canvas changes shape. Nothing here reacts to play; it sets the starting look and the links
 * between components.
 */
#include "game/scene/detail/GameHud.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/config/GameConfig.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIMoneyDisplay.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/hud/detail/GunButtonBuilder.h"
#include "game/hud/detail/UiBuild.h"
#include "game/scene/GameLayers.h"
#include "game/shooting/SwipeToRotate.h"
#include "game/shooting/UIDrag.h"

namespace kestrabo::detail {

using namespace engine;

namespace {

// The lent kinds are the ones with the TMP suffix. The Main kinds count as not temporary, though
// they share slots with them.
bool IsTemporaryKind(ProjectileType k) {
  return k == ProjectileType::ExplosiveTMP || k == ProjectileType::ShotGunTMP ||
         k == ProjectileType::MachineGunTMP || k == ProjectileType::GranadeTMP;
}

// One slot per weapon: a bought gun, its lent partner and its level gun
// never show at once.
int GunSlot(ProjectileType k) {
  switch (k) {
    case ProjectileType::Normal: return 0;
    case ProjectileType::Explosive: case ProjectileType::ExplosiveTMP: case ProjectileType::ExplosiveMain: return 1;
    case ProjectileType::ShotGun: case ProjectileType::ShotGunTMP: case ProjectileType::ShotGunMain: return 2;
    case ProjectileType::MachineGun: case ProjectileType::MachineGunTMP: case ProjectileType::MachineGunMain:
      return 3;
    // Takes the three grenade kinds, and would also take any new kind that has no case of its own,
    // stacking it on the grenade's button.
    default: return 4;
  }
}

}  // namespace

// The scene keeps the created objects, so the pointers in the result are good for as long as those
// objects exist.
GameHud BuildGameHud(Scene& scene, const GameConfig& cfg, const GameLayers&) {
  GameHud h;
  const UiColors& colors = cfg.ui.colors;
  SceneObject& canvasObject = scene.CreateObject("HUD");
  canvasObject.AddComponent<RectTransform>();
  h.canvas = &canvasObject.AddComponent<Canvas>();
  Transform* root = &canvasObject.transform();

  Transform* play = root;

  // The aim panel fills the screen: the handle follows the finger anywhere,
  // and a drag that starts off the handle swipes the view round.
  RectTransform& aimPanel = UiFill(scene, "AimPanel", play);
  // The image is invisible but has to be there: it is what receives the touches for the whole
  // panel.
  UiImage(aimPanel, Color::Clear(), 0.0f, {}, true);
  h.aimPanel = &aimPanel.transform();
  h.swipe = &aimPanel.gameObject().AddComponent<SwipeToRotate>();
  // The configuration gives radii and the rectangles need full sizes. The same radii serve as
  // corner radii, which makes both shapes circles.
  const float anchorSize = cfg.aim.anchorRadius * 2.0f;
  const float handleSize = cfg.aim.handleRadius * 2.0f;
  RectTransform& slingshot = UiRect(scene, "SlingshotAnchor", &aimPanel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f},
                                    {0.5f, 0.5f}, {0.0f, cfg.aim.anchorHeight}, {anchorSize, anchorSize});
  UiImage(slingshot, Color(1.0f, 1.0f, 1.0f, 0.35f), cfg.aim.anchorRadius, "circle");
  // Centred on the anchor and parented to it, so a handle position of zero means no pull.
  RectTransform& handle = UiRect(scene, "SlingshotHandle", &slingshot.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {0.0f, 0.0f}, {handleSize, handleSize});
  UiImage(handle, colors.accent, cfg.aim.handleRadius, "circle", true);
  RectTransform& icon = UiRect(scene, "Icon", &handle.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 0}, {handleSize * 0.6f, handleSize * 0.6f});
  UiImage(icon, Color::White(), 0.0f, "icon:crosshairs");
  h.aim = &handle.gameObject().AddComponent<UIDrag>();
  // The drag needs the anchor as its reference.
  h.aim->ParentGo = &slingshot.transform();

  // The guns down the right edge, the buy button at the bottom left.
  const ProjectileType kinds[] = {
      ProjectileType::Normal,        ProjectileType::Explosive,     ProjectileType::ShotGun,
      ProjectileType::MachineGun,    ProjectileType::Granade,       ProjectileType::ExplosiveTMP,
      ProjectileType::ShotGunTMP,    ProjectileType::MachineGunTMP, ProjectileType::GranadeTMP,
      ProjectileType::ExplosiveMain, ProjectileType::ShotGunMain,   ProjectileType::MachineGunMain,
      ProjectileType::GranadeMain};
  // Thirteen buttons go into five places, and those in one slot lie exactly on top of each other,
  // so which of them shows has to be decided elsewhere.
  for (ProjectileType k : kinds) {
    // Slots climb from the bottom in steps of 185: slot 0 is at 260, slot 2 at 630 and slot 4 at
    // 1000.
    UIPowerUpShower& gun = BuildGunButton(scene, *play, k, {-40.0f, 260.0f + 185.0f * float(GunSlot(k))});
    gun.IsTemporary = IsTemporaryKind(k);
    h.guns.push_back(&gun);
  }
  h.buyAmmo = &BuildBuyAmmoButton(scene, *play, {40.0f, 260.0f});

  // The coins, top right, in the group that fades in with the game (the
  // shop's power-up buttons join it).
  RectTransform& gameplay = UiFill(scene, "PowerUpsAndMoney", root);
  h.gameplayGroup = &gameplay.gameObject().AddComponent<CanvasGroup>();
  RectTransform& coins = UiRect(scene, "Money", &gameplay.transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                                {-40.0f, -60.0f}, {360.0f, 110.0f});
  // A radius of 55 is half the height of 110, giving round ends; the progress bar does the same
  // with 22 and 44.
  UiImage(coins, Color(0.0f, 0.0f, 0.0f, 0.28f), 55.0f);
  RectTransform& coinIcon = UiRect(scene, "CoinIcon", &coins.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                   {0.0f, 0.5f}, {18.0f, 0.0f}, {80.0f, 80.0f});
  UiImage(coinIcon, colors.coin, 40.0f, "circle");
  // Stretched over the 360-wide box, less 120, and shifted right by 45, the text spans 105 to 345.
  // The icon ends at 98, so the two do not overlap.
  RectTransform& coinText = UiRect(scene, "MoneyText", &coins.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                   {0.5f, 0.5f}, {45.0f, 0.0f}, {-120.0f, 0.0f});
  auto& money = coins.gameObject().AddComponent<UIMoneyDisplay>();
  money.RectTrans = &coins;
  money.moneyText = &UiLabel(coinText, "0", 64.0f, colors.hudText);
  h.moneyDisplays.push_back(&money);

  // The level's progress: a bar with its count, top centre.
  RectTransform& bar = UiRect(scene, "ProgressSlider", play, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                              {0.0f, -200.0f}, {560.0f, 44.0f});
  UiImage(bar, Color(0.0f, 0.0f, 0.0f, 0.3f), 22.0f);
  // Pinned to the left edge at full height with no width, so the bar starts empty; the slider gets
  // this rectangle to drive.
  RectTransform& fill = UiRect(scene, "Fill", &bar.transform(), {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f},
                               {0.0f, 0.0f}, {0.0f, 0.0f});
  UiImage(fill, colors.button, 22.0f);
  h.progress = &bar.gameObject().AddComponent<Slider>();
  h.progress->fillRect = &fill;
  // The height is the bar's 44 plus 20, and the centre lies 52 below the bar's, so the count
  // stands just under the bar.
  RectTransform& barText = UiRect(scene, "SliderText", &bar.transform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                  {0.5f, 0.5f}, {0.0f, -52.0f}, {0.0f, 20.0f});
  h.progressText = &UiLabel(barText, "", 40.0f, colors.hudText);

  // Over everything: the fade that covers the game between scenes.
  RectTransform& fade = UiFill(scene, "FadeImage", root);
  // Starts fully opaque, so the screen stays covered until something lowers its alpha. It does not
  // take touches, so the controls beneath can still be reached.
  h.fade = &UiImage(fade, Color(0.08f, 0.07f, 0.12f, 1.0f), 0.0f, {}, false);
  return h;
}

}  // namespace kestrabo::detail
