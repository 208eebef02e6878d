/*
 * Builds the level banner and the four-star row under the HUD root, then hands both to the level
 * manager. BannerRig::Build makes the star row first, then the UILevelText component with its
 * phrases and colours, then the ribbon and the two tabs below it. The helpers store the parts they
 * create in the component that drives them, so layout is decided here and behaviour in
 * UILevelText, UIBonusLevel and TextScroller. The stars are also connected to a signal of the
 * progress record, which initialises them when it fires.
 */
#include "game/scene/BannerRig.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/BannerConfig.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/TextScroller.h"
#include "game/hud/UIBonusLevel.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIStar.h"
#include "game/panels/UiBuild.h"
#include "game/scene/FlowRig.h"
#include "game/tween/AnimationPlayer.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

namespace {

// Canvas units of the 1080 x 1920 reference, from the top edge: the HUD's
// top bar (progress and coins) ends 160 below it, and the shop and settings
// buttons keep the leftmost 170 units; the ribbon stays clear of both.
constexpr float kRibbonTop = 184.0f;
constexpr float kRibbonHeight = 104.0f;
constexpr float kRibbonWidth = 680.0f;
// 184 + 104 + 14 puts the top edge at 302 units, so moving or resizing the ribbon carries the tabs
// along.
constexpr float kTabTop = kRibbonTop + kRibbonHeight + 14.0f;  // the clock, the secondary text, the stars
constexpr float kTabHeight = 104.0f;
const Color kTabColor{0.12f, 0.10f, 0.24f, 0.92f};  // the coin display's dark glass, dark enough for red digits
const Color kStarGold{1.0f, 0.82f, 0.22f, 1.0f};
const Color kStarEmpty{1.0f, 1.0f, 1.0f, 0.45f};

// Anchors and pivot share the middle of the top edge, so `top` is a distance down from the
// parent's top; it is negated because y grows upwards (184 becomes -184).
RectTransform& TopCentre(Scene& scene, const char* name, Transform* parent, float top, Vector2 size) {
  return UiRect(scene, name, parent, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top}, size);
}

void Pop(AnimationPlayer& p, Transform& target, float from, float to, float time, kestrabo::Ease ease) {
  p.WhatAnim = WhatToAnimate::Scale;
  p.ThisGo = &target;
  p.OverrideFrom = true;
  p.FromValue = Vector3(from);
  p.ToValue = Vector3(to);
  p.InTime = time;
  p.ease = ease;
  p.EaseWith = With::Back;
}

void BuildRibbon(Scene& scene, Transform* root, const BannerConfig& c, UILevelText& b) {
  // The whole ribbon scrolls in with the first announcement and stays.
  RectTransform& ribbon = TopCentre(scene, "ScrolableText", root, kRibbonTop, {kRibbonWidth, kRibbonHeight});
  b.BGImageMAin = &UiImage(ribbon, c.Black.main, kRibbonHeight * 0.5f);
  b.ScrolableTextGO = &ribbon.gameObject();

  // A disc at the left end, its icon showing that the ribbon speaks of the level.
  const float disc = kRibbonHeight + 28.0f;
  // The disc is 132 across on a ribbon 104 high, so it stands out 14 units above and below. Its
  // centre lies 64 from the left end, so it spans -2 to 130.
  RectTransform& circle = UiRect(scene, "Circle", &ribbon.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                 {disc * 0.5f - 2.0f, 0.0f}, {disc, disc});
  b.BGImageCircle = &UiImage(circle, c.Black.circle, disc * 0.5f, "circle");
  RectTransform& icon = UiRect(scene, "Icon", &circle.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                               {disc * 0.62f, disc * 0.62f});
  UiImage(icon, Color::White(), 0.0f, "icon:star-circle");

  // The phrase glides along the part of the ribbon right of the disc.
  RectTransform& lane = UiRect(scene, "Lane", &ribbon.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                               {(disc + 10.0f - 44.0f) * 0.5f, 0.0f}, {-disc - 54.0f, 0.0f});
  // In the 680-unit ribbon the lane is 680 - 132 - 54 = 494 wide with its centre shifted 49 to the
  // right. It runs from 142 to 636: 12 clear of the disc and 44 short of the right end.
  RectTransform& phrase = UiFill(scene, "MainText", &lane.transform());
  // The check for an empty list matters: front() on an empty vector is undefined.
  b.MainText = &UiLabel(phrase, c.NormalPhrases.empty() ? "" : c.NormalPhrases.front(), 58.0f);
  auto& scroller = ribbon.gameObject().AddComponent<TextScroller>();
  scroller.target = &phrase;
  scroller.text = b.MainText;
  scroller.travel = 110.0f;
  scroller.maxFontSize = 58.0f;
}

// Both tabs and the star row start at kTabTop and overlap, so they have to take turns on screen;
// nothing here hides one in favour of another.
void BuildPanels(Scene& scene, Transform* root, UILevelText& b) {
  RectTransform& clock = TopCentre(scene, "PanelCountDown", root, kTabTop, {330.0f, kTabHeight + 8.0f});
  UiImage(clock, kTabColor, 48.0f);
  RectTransform& clockIcon =
      UiRect(scene, "Icon", &clock.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {22.0f, 0.0f}, {72, 72});
  UiImage(clockIcon, Color::White(), 0.0f, "icon:timer");
  // The digits get 330 - 110 = 220 units, shifted right by 44, so they span 99 to 319 and start 5
  // units after the icon, which ends at 94.
  RectTransform& digits = UiRect(scene, "TimerText", &clock.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                 {44.0f, 0.0f}, {-110.0f, 0.0f});
  b.TimerText = &UiLabel(digits, "00:00", 74.0f);
  b.TimerBlink = &digits.gameObject().AddComponent<CanvasGroup>();
  b.PanelCountDown = &clock.transform();

  RectTransform& bonus = TopCentre(scene, "PanelBonusText", root, kTabTop, {560.0f, kTabHeight});
  UiImage(bonus, kTabColor, 48.0f);
  RectTransform& words = UiFill(scene, "SecondaryText", &bonus.transform(), 10.0f);
  b.SecondaryText = &UiLabel(words, "", 56.0f, kStarGold);
  b.PanelBonusText = &bonus.transform();
}

UIBonusLevel& BuildStars(Scene& scene, Transform* root) {
  constexpr float kStar = 84.0f, kGap = 22.0f;
  RectTransform& row =
      TopCentre(scene, "BonusStars", root, kTabTop, {4.0f * kStar + 3.0f * kGap + 60.0f, kTabHeight - 8.0f});
  UiImage(row, kTabColor, 48.0f);
  auto& stars = row.gameObject().AddComponent<UIBonusLevel>();
  stars.HoldersCanvasGroup = &row.gameObject().AddComponent<CanvasGroup>();
  stars.HoldersCanvasGroup->blocksRaycasts = false;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Star" + std::to_string(i);
    // Subtracting 1.5 centres four stars on the row: with a step of 106 they sit at -159, -53, 53
    // and 159.
    const float x = (static_cast<float>(i) - 1.5f) * (kStar + kGap);
    RectTransform& holder = UiRect(scene, name.c_str(), &row.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {x, 0.0f}, {kStar, kStar});
    UiImage(holder, kStarEmpty, 0.0f, "icon:star-outline");
    RectTransform& lit = UiFill(scene, "Lit", &holder.transform(), -4.0f);
    UiImage(lit, kStarGold, 0.0f, "icon:star");
    // The gold star starts at scale zero, so only the outline shows until AnimIn grows it to 1;
    // AnimOut takes it back to zero.
    lit.transform().SetLocalScale(Vector3(0.0f));
    UIStar& star = holder.gameObject().AddComponent<UIStar>();
    star.ActivatedImage = &lit;
    star.AnimIn = &holder.gameObject().AddComponent<AnimationPlayer>();
    Pop(*star.AnimIn, lit.transform(), 0.0f, 1.0f, 0.45f, kestrabo::Ease::Out);
    star.AnimOut = &holder.gameObject().AddComponent<AnimationPlayer>();
    Pop(*star.AnimOut, lit.transform(), 1.0f, 0.0f, 0.3f, kestrabo::Ease::In);
    stars.myStarList.push_back(&star);
  }
  return stars;
}

void Configure(UILevelText& b, const BannerConfig& c) {
  b.NormalPhrases = c.NormalPhrases;
  b.BirdSeasonPhrases = c.BirdSeasonPhrases;
  b.CountDownPhrases = c.CountDownPhrases;
  b.LimitedShotsPhrases = c.LimitedShotsPhrases;
  b.NormalColorMain = c.Normal.main, b.NormalColorCircle = c.Normal.circle;
  b.TestColorMain = c.Test.main, b.TestColorCircle = c.Test.circle;
  b.BonusColorMain = c.Bonus.main, b.BonusColorCircle = c.Bonus.circle;
  b.SpecialColorMain = c.Special.main, b.SpecialColorCircle = c.Special.circle;
  b.BlackColorMain = c.Black.main, b.BlackColorCircle = c.Black.circle;
}

}  // namespace

// `flow` must already hold a level manager and a progress record, since both are dereferenced
// without a check. `config` is copied into the banner.
BannerRig BannerRig::Build(Scene& scene, RectTransform& hudRoot, const BannerConfig& config, const FlowRig& flow) {
  BannerRig r;
  RectTransform& root = UiFill(scene, "LevelBanner", &hudRoot.transform());
  Transform* t = &root.transform();
  r.stars = &BuildStars(scene, t);
  UILevelText& banner = root.gameObject().AddComponent<UILevelText>();
  Configure(banner, config);
  BuildRibbon(scene, t, config, banner);
  BuildPanels(scene, t, banner);
  r.banner = &banner;

  flow.levelManager->SpecialLevelTextObject = r.banner;
  flow.levelManager->myBonusStarCouterUI = r.stars;
  // The handler captures this plain pointer and not the local `r`, which is gone after the return.
  // The star row must therefore still exist whenever the signal fires.
  UIBonusLevel* stars = r.stars;
  flow.saveLoad->onInitializeStars.Connect([stars](SaveLoadManager& save) { stars->InitializeStars(save); });
  return r;
}

}  // namespace kestrabo
