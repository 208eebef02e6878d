/*
 * Fills the slots of the shop and settings screens with working controls: power-up cards, skin
 * buttons, switches and the rating button. The helpers build the look of one control each and set
 * its component's fields, while Build adds the click listeners and hands the finished lists to the
 * save manager and the shop manager. Purchases go from a button to the save manager, settings
 * changes to the settings manager. Cards and skins are addressed by their position in these lists,
 * so building order matters. The screens and flow rigs must exist beforehand.
 */
#include "game/scene/ShopRig.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/config/GameConfig.h"
#include "game/economy/PowerUp.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/SettingsManager.h"
#include "game/hud/ShopManager.h"
#include "game/hud/SwitchKnob.h"
#include "game/hud/UIManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/panels/EffectTemplates.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/panels/UiBuild.h"
#include "game/scene/FlowRig.h"
#include "game/scene/FreeCoinsButton.h"
#include "game/scene/ScreensRig.h"
#include "game/scene/SkinPictures.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

namespace {

const char* PowerUpIcon(PowerUpType type) {
  // There is no default case, so a compiler that warns about unhandled enum values can point out a
  // new type here. A value outside the enum gets an empty icon name.
  switch (type) {
    case PowerUpType::Power:
      return "icon:flash";
    case PowerUpType::Size:
      return "icon:plus";
    case PowerUpType::IdleMoney:
      return "icon:timer-sand";
    case PowerUpType::CustomSkin:
      return "icon:paw";
    case PowerUpType::FreeMoneyAd:
      return "icon:video";
    case PowerUpType::NextGun:
      return "icon:crosshairs";
  }
  return "";
}

// A cell of a grid of `cols` x `rows` filling its parent.
RectTransform& Cell(Scene& scene, const char* name, Transform* parent, int i, int cols, int rows, float gap) {
  const int c = i % cols, r = i / cols;
  // Anchors count from the bottom while cells count from the top, hence the 1 minus. In a 3 x 2
  // grid, cell 4 is column 1, row 1: x from 1/3 to 2/3, y from 0 to 1/2. The casts matter, since
  // whole-number division would turn the fractions into 0. An index of cols * rows or more lands
  // below the parent.
  return UiRect(scene, name, parent, {float(c) / cols, 1.0f - float(r + 1) / rows},
                {float(c + 1) / cols, 1.0f - float(r) / rows}, {0.5f, 0.5f}, {0, 0}, {-gap, -gap});
}

PowerUp& BuildPowerUp(Scene& scene, Transform* parent, int i, const PowerUpConfig& c, PowerUpType type,
                      const UiConfig& look, Transform* coins, Button*& buttonOut) {
  RectTransform& cell = Cell(scene, "PowerUp", parent, i, 3, 2, 24.0f);
  // Only these three carry a level badge; for the others LevelText is left as the component has
  // it.
  const bool levelled = type == PowerUpType::Power || type == PowerUpType::Size || type == PowerUpType::IdleMoney;
  UiImage(cell, type == PowerUpType::FreeMoneyAd ? look.colors.adButton : look.colors.button, 36.0f, {}, true);
  auto& group = cell.gameObject().AddComponent<CanvasGroup>();
  Button& button = cell.gameObject().AddComponent<Button>();
  buttonOut = &button;

  RectTransform& icon = UiRect(scene, "Icon", &cell.transform(), {0, 1}, {0, 1}, {0, 1}, {14, -10}, {54, 54});
  UiImage(icon, look.colors.buttonText, 0.0f, PowerUpIcon(type));
  RectTransform& nameRect =
      UiRect(scene, "Name", &cell.transform(), {0, 0.4f}, {1, 0.7f}, {0.5f, 0.5f}, {0, 0}, {-16, 0});
  Text& name = UiLabel(nameRect, c.name, 38.0f, look.colors.buttonText);
  RectTransform& priceRect =
      UiRect(scene, "Price", &cell.transform(), {0, 0.06f}, {1, 0.4f}, {0.5f, 0.5f}, {24, 0}, {-60, 0});
  // The label starts empty; the power-up gets hold of it through PriceText below.
  Text& price = UiLabel(priceRect, "", 50.0f, look.colors.buttonText);
  RectTransform& coin = UiRect(scene, "Coin", &cell.transform(), {0, 0.23f}, {0, 0.23f}, {0, 0.5f}, {22, 0}, {44, 44});
  UiImage(coin, type == PowerUpType::FreeMoneyAd ? look.colors.buttonText : look.colors.coin, 22.0f, "circle");

  PowerUp& p = cell.gameObject().AddComponent<PowerUp>();
  p.NameText = &name;
  p.PriceText = &price;
  p.AvailabilityCanvasGroup = &group;
  p.UIBuyMoreButton = &button;
  FlyingCoinsLook coinLook;
  coinLook.color = look.colors.coin;
  // `coins` is null when the screens have no coin display, and it is passed on as it is, both to
  // the template and as the target.
  p.ParticleEffect = FlyingCoinsTemplate(coins, coinLook);
  p.ParticleEffectTarget = coins;
  if (levelled) {
    RectTransform& badge = UiRect(scene, "Level", &cell.transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -8}, {80, 50});
    UiImage(badge, look.colors.panel, 25.0f);
    RectTransform& levelRect = UiFill(scene, "Text", &badge.transform());
    Text& level = UiLabel(levelRect, "0", 34.0f, look.colors.panelText);
    level.outline = false;
    p.LevelText = &level;
  }
  // The free coins are no purchase: they do not call for the player's eye.
  if (type != PowerUpType::FreeMoneyAd) {
    RectTransform& mark =
        UiRect(scene, "Exclamation", &cell.transform(), {1, 0}, {1, 0}, {0.5f, 0.5f}, {-10, 10}, {52, 52});
    UiImage(mark, look.colors.accent, 26.0f, "circle");
    RectTransform& markIcon = UiFill(scene, "Icon", &mark.transform(), 8.0f);
    UiImage(markIcon, Color::White(), 0.0f, "icon:exclamation");
    // Hidden from the start, so the mark shows only once something activates it.
    mark.gameObject().SetActive(false);
    // Both fields point to the same mark; there is no second object behind the copy.
    p.ExclamationAnimPanel = &mark.transform();
    p.ExclamationAnimPanelCopy = &mark.transform();
  }
  // A reference to the power-up's own values: filling it changes the component directly, with
  // nothing to write back.
  PowerupCurrentValues& v = *p.powerUpValues;
  v.name = c.name;
  v.powerUpType = type;
  v.MaxLevel = c.MaxLevel;
  v.MaxValue = c.MaxValue;
  v.InitialCost = c.InitialCost;
  v.InitialValue = c.InitialValue;
  v.CurrentLevel = c.CurrentLevel;
  v.CurrentValue = c.InitialValue;
  // The advertisement's coins are a reward, not a price: the button never
  // waits for the player to afford it.
  v.IgnoreConditions = c.IgnoreConditions || type == PowerUpType::FreeMoneyAd;
  return p;
}

UINewSkinButton& BuildSkin(Scene& scene, Transform* parent, int i, AnimalType animal, const UiConfig& look,
                           const SkinPictures& pictures) {
  RectTransform& cell = Cell(scene, "Skin", parent, i, 3, 3, 24.0f);
  // The frame fills the cell and the face, created after it, lies on top inset by 10, so the frame
  // shows as a thin edge. They are siblings, which lets the frame be hidden without taking the
  // face along.
  RectTransform& frame = UiFill(scene, "Selected", &cell.transform());
  UiImage(frame, look.colors.accent, 40.0f);
  RectTransform& face = UiFill(scene, "Face", &cell.transform(), 10.0f);
  UiImage(face, look.colors.screen, 32.0f, {}, true);
  Button& button = face.gameObject().AddComponent<Button>();
  RectTransform& picture =
      UiRect(scene, "Picture", &face.transform(), {0, 0.22f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
  // The picture is chosen by the animal's enum value, not by the cell index `i`, so reordering the
  // configured skins keeps each picture with its animal.
  Image& shown = pictures.Place(scene, picture, static_cast<int>(animal));
  // The question mark covers the same area as the picture. Both are created here and handed to the
  // skin button, which holds one for the hidden and one for the revealed state.
  RectTransform& hidden = UiRect(scene, "Hidden", &face.transform(), {0, 0.22f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UiLabel(hidden, "?", 140.0f, look.colors.hudText);
  RectTransform& nameRect =
      UiRect(scene, "Name", &face.transform(), {0, 0}, {1, 0.24f}, {0.5f, 0.5f}, {0, 6}, {-12, 0});
  UiLabel(nameRect, AnimalName(animal), 40.0f, look.colors.hudText);

  UINewSkinButton& skin = face.gameObject().AddComponent<UINewSkinButton>();
  skin.Animaltype = animal;
  skin.HiddenText = &hidden.transform();
  skin.UnhiddenImage = &shown;
  skin.SelectedEdgeImage = &frame.transform();
  skin.Button = &button;
  return skin;
}

// An on/off switch: a track that fills when on, with its knob inside it,
// at the left end when off and the right end when on.
Button& Switch(Scene& scene, RectTransform& place, const UiConfig& look, Slider*& sliderOut) {
  RectTransform& track = UiFill(scene, "Switch", &place.transform());
  // The track has the colour of the off state, and the fill lies over it in the colour of the on
  // state, so the slider's fill alone changes the look.
  UiImage(track, look.colors.declineButton, 60.0f, {}, true);
  RectTransform& fill = UiFill(scene, "Fill", &track.transform());
  UiImage(fill, look.colors.button, 60.0f);
  RectTransform& knob = UiRect(scene, "Knob", &track.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {10, 0}, {100, 100});
  UiImage(knob, Color::White(), 50.0f, "circle");
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = &fill;
  // The slider goes out through the reference because the return value is the button; the caller
  // needs both, one to show the state and one to take the press.
  sliderOut = &slider;
  auto& mover = track.gameObject().AddComponent<SwitchKnob>();
  mover.slider = &slider;
  mover.knob = &knob;
  // The button sits on the track, so a press anywhere on the switch counts, not just on the knob.
  return track.gameObject().AddComponent<Button>();
}

}  // namespace

ShopRig ShopRig::Build(Scene& scene, const GameConfig& cfg, const ScreensRig& screensRig, const FlowRig& flow,
                       ShootingManager& shooting, const ModelDatabase* looks) {
  // The rig is a local returned by value, so the listeners below capture component pointers and
  // indexes instead of anything inside it. Those components have to live as long as the buttons.
  ShopRig rig;
  const Screens& s = screensRig.screens;
  const UiConfig& look = cfg.ui;
  SaveLoadManager* saveLoad = flow.saveLoad;
  Transform* coins = screensRig.shopCoins ? &screensRig.shopCoins->transform() : nullptr;

  // The loop counter serves as enum value, grid cell and list position at once. The enum must
  // therefore run from 0 to 5 without gaps, and a seventh type would need a larger grid as well as
  // a new limit.
  for (int i = 0; i < 6; ++i) {
    const auto type = static_cast<PowerUpType>(i);
    Button* button = nullptr;
    PowerUp& p =
        BuildPowerUp(scene, &s.powerUpsSlot->transform(), i, cfg.powerUps.For(type), type, look, coins, button);
    rig.powerUps.push_back(&p);
    rig.powerUpButtons.push_back(button);
    PowerUp* pp = &p;
    switch (type) {
      case PowerUpType::Power:
      case PowerUpType::Size:
      case PowerUpType::IdleMoney:
        // The index names the card's place in AllPowerups, which is filled in this same order; the
        // skin and gun purchases pass the power-up itself instead.
        button->AddListener([saveLoad, i] { saveLoad->PowerupBuyNew(i); });
        break;
      case PowerUpType::CustomSkin:
        button->AddListener([saveLoad, pp] { saveLoad->EnableRandomSkinAndPay(pp); });
        break;
      case PowerUpType::NextGun:
        button->AddListener([saveLoad, pp] { saveLoad->EnableRandomGun(pp); });
        break;
      case PowerUpType::FreeMoneyAd: {
        // The free coins take their own path: the press goes to this extra component on the card,
        // which is given the save manager, the power-up and the card's canvas group.
        rig.freeCoins = &p.gameObject().AddComponent<FreeCoinsButton>();
        rig.freeCoins->powerUp = pp;
        rig.freeCoins->saveLoad = saveLoad;
        rig.freeCoins->group = p.AvailabilityCanvasGroup;
        FreeCoinsButton* free = rig.freeCoins;
        button->AddListener([free] { free->Press(); });
        break;
      }
    }
  }
  // Set only after the loop, when all six cards are in the list.
  saveLoad->AllPowerups = rig.powerUps;

  // Rendered once, ahead of the loop, and shared by all the skin buttons.
  const SkinPictures pictures = SkinPictures::Render(looks);
  rig.shop = &scene.CreateObject("ShopManager").AddComponent<ShopManager>();
  rig.shop->RandomSkinShufflingAnim = cfg.skins.RandomSkinShufflingAnim.ToAnimationCurve();
  rig.shop->ShootMgr = &shooting;
  for (size_t i = 0; i < cfg.skins.BulletSkins.size(); ++i) {
    UINewSkinButton& skin =
        BuildSkin(scene, &s.skinsSlot->transform(), static_cast<int>(i), cfg.skins.BulletSkins[i], look, pictures);
    skin.ShopMgr = rig.shop;
    // This is the place in the configured list, not the animal's enum value: the second entry is
    // selected with 1, whichever animal it is. The skin grid is 3 x 3, so the list has room for
    // nine.
    const int index = static_cast<int>(i);
    skin.Button->AddListener([saveLoad, index] { saveLoad->SelectNewSkin(index); });
    rig.skins.push_back(&skin);
  }
  // The shop manager gets the skins in the same order the listeners count in; sorting one without
  // the other would make a press select a different skin.
  rig.shop->BulletSkins = rig.skins;
  saveLoad->myShopManager = rig.shop;

  rig.settings = &scene.CreateObject("SettingsManager").AddComponent<SettingsManager>();
  SettingsManager* settings = rig.settings;
  settings->EnableHDGraphics = cfg.settings.EnableHDGraphics;
  settings->StorePage = cfg.settings.storePage;
  // Switch writes the slider straight into the settings manager's field, so that is in place
  // before the listeners are added.
  rig.soundSwitch = &Switch(scene, *s.soundSlot, look, settings->EnableSoundSluider);
  rig.musicSwitch = &Switch(scene, *s.musicSlot, look, settings->EnableMusicSluider);
  rig.hdGraphicsSwitch = &Switch(scene, *s.hdGraphicsSlot, look, settings->EnableHDGraphicsSlider);
  rig.soundSwitch->AddListener([settings] { settings->ChangeSound(); });
  rig.musicSwitch->AddListener([settings] { settings->ChangeMusic(); });
  rig.hdGraphicsSwitch->AddListener([settings] { settings->ChangeHDGraphics(); });
  RectTransform& rate = UiFill(scene, "RateButton", &s.rateUsSlot->transform());
  UiImage(rate, look.colors.adButton, 60.0f, {}, true);
  RectTransform& star = UiFill(scene, "Icon", &rate.transform(), 14.0f);
  UiImage(star, look.colors.buttonText, 0.0f, "icon:star");
  rig.rateUs = &rate.gameObject().AddComponent<Button>();
  rig.rateUs->AddListener([settings] { settings->RateUs(); });
  // The save manager announces that settings are to be cleared, and the settings manager does the
  // clearing. The connection holds a plain pointer, so the settings manager must still exist
  // whenever the signal fires.
  saveLoad->onClearSettingsPlayerPreffs.Connect([settings] { settings->ClearSettingsPlayerPreffs(); });
  return rig;
}

}  // namespace kestrabo
