/*
 * Assembles four modal panels, two offers and two coin rewards, on one shared frame of holder,
 * backdrop and card. BuildRewardPanels calls OfferPanel or MoneyPanel, which lay out the card, add
 * the panel component to the holder and give it pointers to the pieces it drives. The plain button
 * is wired to its panel here, while the ad button goes back to the caller without a listener.
 */
#include "game/panels/RewardPanelsBuilder.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/CoinSource.h"
#include "game/config/UiConfig.h"
#include "game/panels/MoneyDisplayBuilder.h"
#include "game/panels/PanelAnimations.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/panels/UIMoneyPanel.h"
#include "game/panels/UiBuild.h"
#include "game/tween/RectTransformAniPlayer.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

namespace {

struct Caption {
  RectTransform* button = nullptr;
  Text* text = nullptr;
};

// A wide button; `holder` (optional) is an extra parent that collapses with it.
Caption WideButton(Scene& scene, const char* name, Transform* parent, Vector2 position, Vector2 size, Color face,
                   const std::string& caption, Color captionColor, const char* icon = nullptr) {
  RectTransform& r = UiRect(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  // A corner radius of half the height makes the ends fully round: 75 for a button 150 high.
  UiImage(r, face, size.y * 0.5f, {}, true);
  RectTransform& label = UiFill(scene, "Caption", &r.transform(), 12.0f);
  if (icon) {
    RectTransform& i = UiRect(scene, "Icon", &r.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {36, 0},
                              {size.y * 0.55f, size.y * 0.55f});
    UiImage(i, Color::White(), 0.0f, icon);
  }
  Text& t = UiLabel(label, caption, 54.0f, captionColor);
  r.gameObject().AddComponent<Button>();
  return {&r, &t};
}

// The nesting matters: the card lies inside the backdrop, so switching the backdrop's object off
// hides the card too, while the holder with the panel component and its animation players stays
// active.
struct Frame {
  SceneObject* holder = nullptr;
  Image* backdrop = nullptr;
  RectTransform* card = nullptr;
  CanvasGroup* group = nullptr;
};

Frame PanelFrame(Scene& scene, const char* name, Transform* canvas, const std::string& title, float height,
                 const UiConfig& look) {
  Frame f;
  RectTransform& holderRect = UiFill(scene, name, canvas);
  f.holder = &holderRect.gameObject();
  RectTransform& backdrop = UiFill(scene, "Backdrop", &holderRect.transform());
  f.backdrop = &UiImage(backdrop, look.colors.backdrop, 0.0f, {}, true);
  f.card =
      &UiRect(scene, "Card", &backdrop.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, height});
  UiImage(*f.card, look.colors.panel, 56.0f);
  // One group over the whole card lets a panel make both of its buttons unresponsive at once, as
  // UIAddShotsPanel does after a choice.
  f.group = &f.card->gameObject().AddComponent<CanvasGroup>();
  RectTransform& heading =
      UiRect(scene, "Title", &f.card->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 110});
  Text& t = UiLabel(heading, title, 80.0f, look.colors.accent);
  t.outline = false;
  // The card starts at zero scale, so it stays unseen while the backdrop fades in and until the
  // scale animation opens it.
  f.card->transform().SetLocalScale(Vector3(0.0f));
  return f;
}

// Down from the top of the card, 1000 high, the parts take these spans: title 50 to 160, caption
// 160 to 270, offered sum 280 to 410, player's coins 400 to 500, ad button 565 to 715, claim
// button 755 to 885. The lower two are placed from the centre, so a change of card height moves
// them against the rest.
UIMoneyPanel& MoneyPanel(Scene& scene, Transform* canvas, const char* name, const std::string& title,
                         const std::string& caption, CoinSource source, const UiConfig& look, Button*& adButton) {
  Frame f = PanelFrame(scene, name, canvas, title, 1000, look);
  Transform* card = &f.card->transform();
  RectTransform& say = UiRect(scene, "Caption", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -160}, {-100, 110});
  Text& sayText = UiLabel(say, caption, 44.0f, look.colors.panelText);
  sayText.outline = false;

  // The sum offered.
  RectTransform& sums = UiRect(scene, "Sums", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -280}, {800, 130});
  RectTransform& coin =
      UiRect(scene, "CoinIcon", &sums.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {110, 110});
  UiImage(coin, look.colors.coin, 55.0f, "icon:coin");
  RectTransform& count =
      UiRect(scene, "Count", &sums.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-70, 0}, {360, 130});
  Text& countText = UiLabel(count, "0", 110.0f, look.colors.coin);
  countText.alignment = TextAnchor::MiddleLeft;

  // The player's coins, flat and faded out until a choice is made; the
  // coins fly there.
  RectTransform& coinsPlace = UiRect(scene, "Coins", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -400}, {420, 100});
  // The group sits on the coin display's place, so its fading covers the coin and the amount
  // together and leaves the offered sum alone.
  auto& sumsGroup = coinsPlace.gameObject().AddComponent<CanvasGroup>();
  UIMoneyDisplay& coins = BuildMoneyDisplay(scene, coinsPlace, look.colors.coin);

  // The ad button sits in a holder that collapses when the plain claim is taken.
  RectTransform& adHolder =
      UiRect(scene, "AdHolder", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {700, 150});
  Caption ad = WideButton(scene, "WatchAdButton", &adHolder.transform(), {0, 0}, {700, 150}, look.colors.adButton,
                          "Claim x 1", look.colors.buttonText, "icon:play");
  // A child of the button, not of the card, so it shrinks together with the button when the holder
  // collapses.
  RectTransform& adSum =
      UiRect(scene, "AdSum", &ad.button->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {200, 80});
  Text& adSumText = UiLabel(adSum, "0", 50.0f, look.colors.buttonText);
  adSumText.alignment = TextAnchor::MiddleRight;
  ad.text->alignment = TextAnchor::MiddleCenter;
  // Placed directly on the card, outside the ad holder, so scaling that holder leaves this button
  // as it is.
  Caption plain = WideButton(scene, "ClaimButton", card, {0, -320}, {520, 130}, look.colors.button, look.texts.claim,
                             look.colors.buttonText);

  auto& panel = f.holder->AddComponent<UIMoneyPanel>();
  panel.PanelIdleFader = f.backdrop;
  panel.MoneyDisplayPanel = &coins;
  panel.IdleMoneyCountText = &countText;
  panel.IdleMoneyAdTextMultiplyer = ad.text;
  panel.IdleMoneyCountAdText = &adSumText;
  panel.CanvasGroupMoneyPart = &sumsGroup;
  panel.ParticleTarget = &coinsPlace.transform();
  panel.ClaimButton = plain.button;
  panel.ClaimButtonAd = ad.button;
  panel.PanelCanvasGroup = f.group;
  // Both players sit on the holder and scale the same card, one with the opening settings and the
  // other with the closing ones, so they are meant to run one after the other.
  panel.PanelInAnimation = &panel_animations::AddScalePlayer(*f.holder, *f.card, look.animations.panelIn);
  panel.PanelOutAnimation = &panel_animations::AddScalePlayer(*f.holder, *f.card, look.animations.panelOut);
  panel.source = source;
  // The listener keeps a copy of this pointer, so the panel must live as long as the button; both
  // belong to the holder's tree.
  UIMoneyPanel* p = &panel;
  plain.button->GetComponent<Button>()->AddListener([p] { p->PressClaimButton(); });
  // Handed out without a listener: a press has no effect on the panel until the caller connects
  // it.
  adButton = ad.button->GetComponent<Button>();
  return panel;
}

// Shared by the shots and the time offer, which differ here just in name, title and picture. On a
// card 820 high the picture spans 190 to 370 from the top, the ad button 425 to 575 and the
// refusal 620 to 740.
UIAddShotsPanel& OfferPanel(Scene& scene, Transform* canvas, const char* name, const std::string& title,
                            const char* icon, const UiConfig& look, Button*& adButton) {
  Frame f = PanelFrame(scene, name, canvas, title, 820, look);
  Transform* card = &f.card->transform();
  RectTransform& pic = UiRect(scene, "Picture", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -190}, {180, 180});
  UiImage(pic, look.colors.accent, 0.0f, icon);
  RectTransform& adHolder =
      UiRect(scene, "AdHolder", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {700, 150});
  Caption ad = WideButton(scene, "WatchAdButton", &adHolder.transform(), {0, 0}, {700, 150}, look.colors.adButton,
                          "Add 0 Shots", look.colors.buttonText, "icon:play");
  Caption no = WideButton(scene, "NoThanks", card, {0, -270}, {520, 120}, look.colors.declineButton,
                          look.texts.noThanks, look.colors.buttonText);

  auto& panel = f.holder->AddComponent<UIAddShotsPanel>();
  // The caption with 0 shots is a starting text; ChangeButtonText on the panel replaces it through
  // this pointer.
  panel.ButtonText = ad.text;
  panel.PanelFader = f.backdrop;
  panel.NoThanksButton = no.button;
  panel.AddShotsButtonAd = ad.button;
  panel.PanelCanvasGroup = f.group;
  panel.PanelInAnimation = &panel_animations::AddScalePlayer(*f.holder, *f.card, look.animations.panelIn);
  panel.PanelOutAnimation = &panel_animations::AddScalePlayer(*f.holder, *f.card, look.animations.panelOut);
  UIAddShotsPanel* p = &panel;
  // In this panel PressClaimButton is the refusal: it sets NoThanksPressed, which ends the wait in
  // ProcessPanel.
  no.button->GetComponent<Button>()->AddListener([p] { p->PressClaimButton(); });
  adButton = ad.button->GetComponent<Button>();
  return panel;
}

}  // namespace

// The panels become siblings on the canvas in this order, so a later one is drawn over an earlier
// one if two are open. Each call returns the panel and fills the matching ad button through its
// last argument.
RewardPanels BuildRewardPanels(Scene& scene, Canvas& canvas, const UiConfig& look) {
  RewardPanels out;
  Transform* c = &canvas.transform();
  out.addShots = &OfferPanel(scene, c, "AddShotsPanel", look.texts.addShotsTitle, "icon:ammo", look, out.addShotsAd);
  out.addTime = &OfferPanel(scene, c, "AddTimePanel", look.texts.addTimeTitle, "icon:timer", look, out.addTimeAd);
  out.claimMoney = &MoneyPanel(scene, c, "ClaimMoneyPanel", look.texts.levelRewardTitle, "Your reward",
                               CoinSource::LevelWin, look, out.claimAd);
  out.idleMoney = &MoneyPanel(scene, c, "IdleMoneyPanel", look.texts.idleMoneyTitle, look.texts.idleMoneyCaption,
                              CoinSource::Idle, look, out.idleAd);
  return out;
}

}  // namespace kestrabo
