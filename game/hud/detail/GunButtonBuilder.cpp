/*
 * Assembles two buttons from rectangles, images and labels, then hands their parts to the
 * components that run them. BuildGunButton adds its children in drawing order, points a
 * UIPowerUpShower at them and hides the parts that start unseen. BuildBuyAmmoButton does the like
 * for a UIButtonWithPrice and leaves the whole button at zero scale. Apart from the selection
 * frame's margin, the measures inside a gun button are fractions of `size`, so it keeps its
 * proportions. The components hold plain pointers into the button's own tree, so those children
 * must last as long as they are used.
 */
#include "game/hud/detail/GunButtonBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/GunKinds.h"
#include "game/hud/LockedGun.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UiBuild.h"
#include "game/tween/AnimationPlayer.h"

namespace kestrabo::detail {

using namespace engine;

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kShade{0.08f, 0.06f, 0.16f, 0.55f};
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1.0f};

// The plain, TMP and Main values of a kind share one colour, which paints the button's face and is
// also the second colour of its remaining-time gradient. A kind with no case here comes out grey.
Color GunColour(ProjectileType kind) {
  switch (kind) {
    case ProjectileType::Normal:
      return {0.30f, 0.62f, 0.95f, 1.0f};
    case ProjectileType::Explosive:
    case ProjectileType::ExplosiveTMP:
    case ProjectileType::ExplosiveMain:
      return {0.95f, 0.42f, 0.25f, 1.0f};
    case ProjectileType::ShotGun:
    case ProjectileType::ShotGunTMP:
    case ProjectileType::ShotGunMain:
      return {0.55f, 0.78f, 0.30f, 1.0f};
    case ProjectileType::MachineGun:
    case ProjectileType::MachineGunTMP:
    case ProjectileType::MachineGunMain:
      return {0.62f, 0.45f, 0.92f, 1.0f};
    case ProjectileType::Granade:
    case ProjectileType::GranadeTMP:
    case ProjectileType::GranadeMain:
      return {0.95f, 0.70f, 0.20f, 1.0f};
    default:
      return {0.6f, 0.6f, 0.6f, 1.0f};
  }
}

// A scale punch of `target` that settles back to its size.
AnimationPlayer& AddPop(SceneObject& host, Transform& target, const TweenConfig& t) {
  // The player sits on `host` but scales `target`, so one child can move while the rest of the
  // button stays still.
  auto& pop = host.AddComponent<AnimationPlayer>();
  pop.WhatAnim = WhatToAnimate::Scale;
  pop.ThisGo = &target;
  pop.OverrideFrom = true;
  pop.FromValue = t.FromValue;
  pop.ToValue = t.ToValue;
  pop.InTime = t.InTime;
  pop.ease = t.ease;
  pop.EaseWith = t.EaseWith;
  return pop;
}

}  // namespace

// Groups the kinds as GunColour does, so a new kind needs a case in both; without one it gets the
// help icon on a grey face. The result is a string literal, so the pointer stays valid for the
// whole run.
const char* GunIcon(ProjectileType kind) {
  switch (kind) {
    case ProjectileType::Normal:
      return "icon:checkbox-blank-circle";
    case ProjectileType::Explosive:
    case ProjectileType::ExplosiveTMP:
    case ProjectileType::ExplosiveMain:
      return "icon:fire";
    case ProjectileType::ShotGun:
    case ProjectileType::ShotGunTMP:
    case ProjectileType::ShotGunMain:
      return "icon:dots-horizontal";
    case ProjectileType::MachineGun:
    case ProjectileType::MachineGunTMP:
    case ProjectileType::MachineGunMain:
      return "icon:ammo";
    case ProjectileType::Granade:
    case ProjectileType::GranadeTMP:
    case ProjectileType::GranadeMain:
      return "icon:rocket";
    default:
      return "icon:help-circle";
  }
}

UIPowerUpShower& BuildGunButton(Scene& scene, Transform& parent, ProjectileType kind, Vector2 position, float size,
                                const TweenConfig& popLook) {
  RectTransform& root = UiRect(scene, "GunButton", &parent, {1, 0}, {1, 0}, {1, 0}, position, {size, size});
  SceneObject& obj = root.gameObject();
  obj.name = std::string("Gun") + std::string(ToString(kind));
  auto& group = obj.AddComponent<CanvasGroup>();
  obj.AddComponent<Button>();

  // Drawn in child order: the selection frame behind the face.
  RectTransform& selected = UiFill(scene, "Selected", &root.transform(), -10.0f);
  // The fill reaches 10 units past the root on each side, so the radius grows by 10 too: at size
  // 150 the frame is 170 wide with radius 85, which leaves a gold ring around the face.
  Image& selectedImage = UiImage(selected, kGold, size * 0.5f + 10.0f, "circle");
  RectTransform& face = UiFill(scene, "Face", &root.transform());
  UiImage(face, GunColour(kind), size * 0.5f, "circle", true);
  RectTransform& icon = UiRect(scene, "Icon", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {size * 0.58f, size * 0.58f});
  Image& picture = UiImage(icon, kWhite, 0.0f, GunIcon(kind));

  RectTransform& mask = UiFill(scene, "TimeMask", &root.transform());
  // The mask's own image starts with zero alpha and the shade hangs under the mask, so switching
  // the mask off further down hides both.
  Image& maskImage = UiImage(mask, Color{0, 0, 0, 0}, size * 0.5f, "circle");
  RectTransform& fill = UiFill(scene, "TimeFill", &mask.transform());
  Image& fillImage = UiImage(fill, kShade, size * 0.5f, "circle");
  fillImage.type = Image::Type::Filled;
  fillImage.fillMethod = Image::FillMethod::Radial360;
  fillImage.fillOrigin = 2;  // from the top
  fillImage.fillAmount = 0.0f;

  // A gun lent by a bird is there only while it is lent: it is never
  // locked, so its button has no lock to show.
  const bool lent = IsTemporaryGun(kind);
  // Stays null for a lent gun and is passed on as myLockedGun below, so code that reads it must
  // allow for a button without a lock.
  LockedGun* locked = nullptr;
  if (!lent) {
    RectTransform& lock = UiFill(scene, "Lock", &root.transform());
    locked = &lock.gameObject().AddComponent<LockedGun>();
    RectTransform& lockCover = UiFill(scene, "Locked", &lock.transform());
    locked->lockedImage = &UiImage(lockCover, kShade, size * 0.5f, "circle");
    RectTransform& padlock = UiRect(scene, "Padlock", &lockCover.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 0}, {size * 0.45f, size * 0.45f});
    UiImage(padlock, kWhite, 0.0f, "icon:lock");
  }

  RectTransform& counter = UiRect(scene, "Counter", &root.transform(), {1, 0}, {1, 0}, {0.5f, 0.5f},
                                  {-size * 0.12f, size * 0.12f}, {size * 0.42f, size * 0.42f});
  // A radius of 0.21 is half the 0.42 side, which makes the badge a full circle. At size 150 it is
  // 63 wide with its centre 18 units in from the bottom-right corner, so it juts out 13.5 past
  // both edges.
  UiImage(counter, Color{0.12f, 0.1f, 0.22f, 0.9f}, size * 0.21f, "circle");
  RectTransform& counterText = UiFill(scene, "Count", &counter.transform());
  Text& count = UiLabel(counterText, "0", size * 0.24f);

  RectTransform& mark = UiRect(scene, "Exclamation", &root.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f},
                               {-size * 0.1f, -size * 0.1f}, {size * 0.4f, size * 0.4f});
  UiImage(mark, Color{0.95f, 0.2f, 0.25f, 1.0f}, 0.0f, "icon:alert-circle");

  // Only the picture is punched, so the counter, lock and time mask keep their size while it
  // plays.
  auto& pop = AddPop(obj, icon.transform(), popLook);
  auto& gun = obj.AddComponent<UIPowerUpShower>();
  gun.ProjType = kind;
  gun.IsTemporary = lent;
  gun.myLockedGun = locked;
  gun.ExclamationMark = &mark.transform();
  gun.ShowCounter = &counter.transform();
  gun.canvasGroup = &group;
  gun.TimeRemMaskShowingImage = &maskImage;
  gun.TimeRemShowingImage = &fillImage;
  gun.SelectedImage = &selectedImage;
  gun.GraphicImage = &picture;
  gun.RemTimeGradient = {kWhite, GunColour(kind)};
  gun.PowerUpCountText = &count;
  gun.BuyNewAnim = &pop;
  // Both start hidden; the component already has pointers to their images and can bring them back.
  selected.gameObject().SetActive(false);
  mask.gameObject().SetActive(false);
  return gun;
}

UIButtonWithPrice& BuildBuyAmmoButton(Scene& scene, Transform& parent, Vector2 position, const TweenConfig& pressLook) {
  // Placed by its bottom centre from the parent's bottom right: it stands
  // over the gun in hand, whose shot it sells.
  RectTransform& root = UiRect(scene, "BuyAmmoButton", &parent, {1, 0}, {1, 0}, {0.5f, 0}, position, {210, 130});
  SceneObject& obj = root.gameObject();
  auto& group = obj.AddComponent<CanvasGroup>();
  auto& button = obj.AddComponent<Button>();
  RectTransform& face = UiFill(scene, "Face", &root.transform());
  UiImage(face, Color{0.16f, 0.49f, 0.23f, 1.0f}, 36.0f, {}, true);
  // A purchase, not a reward: one shot, for its price in coins.
  RectTransform& what = UiRect(scene, "Caption", &root.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, 52});
  Text& caption = UiLabel(what, "1 shot", 38.0f);
  caption.outline = false;
  // The coin covers 140 to 192 of the 210-unit width and the price strip below covers 14 to 128,
  // which leaves a gap of 12. Right alignment makes a longer price grow leftwards, away from the
  // coin.
  RectTransform& coin = UiRect(scene, "Coin", &root.transform(), {1, 0}, {1, 0}, {1, 0}, {-18, 12}, {52, 52});
  UiImage(coin, kGold, 0.0f, "icon:coin");
  RectTransform& priceRect = UiRect(scene, "Price", &root.transform(), {0, 0}, {1, 0}, {0, 0}, {14, 10}, {-96, 56});
  Text& price = UiLabel(priceRect, "0", 46.0f);
  price.alignment = TextAnchor::MiddleRight;
  price.outline = false;

  // The punch goes to the face, not the root: the root's scale already decides whether the button
  // is seen, and two writers of one scale would undo each other.
  auto& press = AddPop(obj, face.transform(), pressLook);
  auto& buy = obj.AddComponent<UIButtonWithPrice>();
  buy.myButton = &button;
  buy.buttonTextPrice = &price;
  buy.AvailabilityCanvasGroup = &group;
  buy.PressAnimations = &press;
  root.transform().SetLocalScale(Vector3(0.0f));  // shown when a bought gun is taken in hand
  return buy;
}

}  // namespace kestrabo::detail
