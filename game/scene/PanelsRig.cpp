/*
 * Wires the reward panels, the advertising and the outside services into a game scene. The panels
 * are built first, since the later steps hand out pointers to them and to their buttons. With an
 * advertising client, a click on an ad button goes through the advertising manager, which is given
 * the panel's reward as a callback; without one, those buttons are switched off. The canvas,
 * interface manager, save manager and config are used unchecked and must be set, while game, ads
 * and services may be null.
 */
#include "game/scene/PanelsRig.h"

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GameConfig.h"
#include "game/economy/PowerupCurrentValues.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/panels/UIMoneyPanel.h"
#include "game/panels/UiBuild.h"
#include "game/services/AdCardView.h"
#include "game/services/AdsManager.h"
#include "game/services/PrimaryAnalyticsStarter.h"
#include "game/services/SecondaryAnalyticsStarter.h"
#include "game/services/ServiceClients.h"
#include "game/services/SocialClientStarter.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiLabel;
using detail::UiRect;

namespace {

// The card is the game's own: an animal of the game turning, and a tip.
const std::vector<std::string> kTips = {
    "Tip: knock out the lowest voxels and whole parts fall off for bonus coins.",
    "Tip: explosives clear a wide hole; save them for the thick middle of a model.",
    "Tip: the machine gun fires as long as you hold the handle.",
    "Tip: win a special level and a flock of birds comes to be shot at.",
    "Tip: coins pile up while you are away. Upgrade Idle Money in the shop.",
    "Tip: swipe beside the slingshot to turn the animal round.",
};
// The first animal and the first tip fill the card when it is built, so neither list may be empty.
// The view gets its own copy of both.
const std::vector<std::string> kAnimals = {"icon:cow", "icon:pig", "icon:duck", "icon:owl", "icon:cat", "icon:fish"};

// Builds the banner and the full-screen card, both hidden, then a view component that holds
// pointers to the parts that change. The client is shared between that view and the skip button.
AdCardView& BuildAdViews(Scene& scene, Canvas& canvas, const UiConfig& look,
                         std::shared_ptr<AdvertisingClient> client) {
  Transform* c = &canvas.transform();
  // The banner: a strip across the bottom, the height the safe area keeps free.
  RectTransform& banner = UiRect(scene, "AdBanner", c, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 90});
  UiImage(banner, look.colors.screen);
  RectTransform& bannerText = UiFill(scene, "Text", &banner.transform(), 6.0f);
  Text& bt = UiLabel(bannerText, "Kestrabo  -  new animals every level", 40.0f, look.colors.coin);
  bt.outline = false;
  banner.gameObject().SetActive(false);

  RectTransform& card = UiFill(scene, "AdCard", c);
  UiImage(card, Color{0.08f, 0.07f, 0.16f, 1.0f}, 0.0f, {}, true);  // takes every tap under it
  RectTransform& title = UiRect(scene, "Title", &card.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -120}, {0, 100});
  UiLabel(title, look.texts.adTitle, 64.0f, look.colors.coin);
  RectTransform& animal =
      UiRect(scene, "Animal", &card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {520, 520});
  Image& animalImage = UiImage(animal, look.colors.panel, 0.0f, kAnimals.front());
  RectTransform& tip =
      UiRect(scene, "Tip", &card.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {900, 220});
  Text& tipText = UiLabel(tip, kTips.front(), 52.0f);
  RectTransform& track =
      UiRect(scene, "Progress", &card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 360}, {800, 24});
  UiImage(track, Color{1, 1, 1, 0.2f}, 12.0f);
  // Anchored to the left edge at the track's full height with no width, so the bar starts empty
  // and widens to the right.
  RectTransform& fill = UiRect(scene, "Fill", &track.transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  UiImage(fill, look.colors.coin, 12.0f);
  RectTransform& countdown =
      UiRect(scene, "Countdown", &card.transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 400}, {800, 80});
  Text& countdownText = UiLabel(countdown, "", 44.0f);
  // Wide enough for "Skip (no reward)" on one line.
  RectTransform& skip = UiRect(scene, "Skip", &card.transform(), {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {500, 110});
  UiImage(skip, Color{1, 1, 1, 0.25f}, 55.0f, {}, true);
  RectTransform& skipLabel = UiFill(scene, "Caption", &skip.transform(), 8.0f);
  Text& skipText = UiLabel(skipLabel, look.texts.adSkip, 44.0f);
  auto& skipButton = skip.gameObject().AddComponent<Button>();
  // The listener holds its own shared pointer, which keeps the client alive as long as the button
  // can be clicked. It has to be made before `client` is moved into the view below, which leaves
  // the local one empty.
  skipButton.AddListener([client] { client->Skip(); });
  card.gameObject().SetActive(false);

  // The view sits on an object of its own, so hiding the card or the banner does not deactivate
  // the component that refers to them.
  auto& view = scene.CreateObject("AdCardView").AddComponent<AdCardView>();
  view.client = std::move(client);
  view.card = &card.transform();
  view.banner = &banner.transform();
  view.animal = &animal.transform();
  view.animalImage = &animalImage;
  view.animals = kAnimals;
  view.progressFill = &fill;
  view.tipText = &tipText;
  view.countdownText = &countdownText;
  view.skipButton = &skipButton;
  view.skipCaption = &skipText;
  view.tips = kTips;
  // The same 800 as the track's width above; change the two together, or a full bar would no
  // longer match its track.
  view.progressWidth = 800.0f;
  return view;
}

// Puts the three starters on one object, sharing one set of clients. The last assignment moves the
// pointer, so a starter added after it would get an empty one.
void BuildStarters(Scene& scene, const ServicesConfig& cfg, std::shared_ptr<ServiceClients> clients) {
  SceneObject& o = scene.CreateObject("Services");
  auto& primary = o.AddComponent<PrimaryAnalyticsStarter>();
  primary.ANALYTICS_API_KEY = cfg.ANALYTICS_API_KEY;
  primary.clients = clients;
  o.AddComponent<SecondaryAnalyticsStarter>().clients = clients;
  o.AddComponent<SocialClientStarter>().clients = std::move(clients);
}

}  // namespace

// The returned rig holds plain pointers to objects the scene owns, so it is good only while that
// scene lives. Its `ads` and `adView` stay null when there is no advertising client.
PanelsRig PanelsRig::Build(Scene& scene, const PanelsRigOptions& o) {
  PanelsRig rig;
  const UiConfig& look = o.config->ui;
  rig.panels = BuildRewardPanels(scene, *o.canvas, look);
  RewardPanels& p = rig.panels;
  for (UIMoneyPanel* m : {p.idleMoney, p.claimMoney}) {
    m->SaveLoadMgr = o.saveLoad;
    // The panel's coin display counts up with the coins it pays.
    o.ui->AllMoneyDisplaysList.push_back(m->MoneyDisplayPanel);
  }
  for (UIAddShotsPanel* a : {p.addShots, p.addTime}) a->myLevelMgr = o.level;
  const PowerUpConfig& idle = o.config->powerUps.IdleMoney;
  // Only the name, the type, the limits and the starting figures come from the config; other
  // fields keep their defaults. The new object replaces whatever idle money values the save
  // manager held.
  auto rate = std::make_shared<PowerupCurrentValues>();
  rate->name = idle.name;
  rate->powerUpType = PowerUpType::IdleMoney;
  rate->MaxLevel = idle.MaxLevel;
  rate->MaxValue = idle.MaxValue;
  rate->InitialCost = idle.InitialCost;
  rate->InitialValue = idle.InitialValue;
  o.saveLoad->IdleMoneyValues = std::move(rate);
  UIManager& ui = *o.ui;
  ui.IdleMoneyPanel = p.idleMoney;
  ui.ClaimMoneyPanel = p.claimMoney;
  ui.Add2MoreShotsPanel = p.addShots;
  ui.AddMoreTimePanel = p.addTime;

  if (o.ads) {
    const ServicesConfig& s = o.config->services;
    AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads.client = o.ads;
    ads.myCanvas = o.canvas;
    ads.AdsDevTestMode = s.AdsDevTestMode;
    ads.mySaveLoadManager = o.saveLoad;
    ads.AndroidGameId = s.AndroidGameId;
    ads.BanerPlacementId = s.BanerPlacementId;
    ads.SkipablePlacementId = s.SkipablePlacementId;
    ads.RewardedPlacementId = s.RewardedPlacementId;
    ads.testMode = s.testMode;
    ads.AllAdButtons = {p.idleAd, p.claimAd, p.addShotsAd, p.addTimeAd};
    // The listeners run long after Build has returned, so they copy this pointer and the panel's
    // instead of referring to locals.
    AdsManager* a = &ads;
    // ClaimMoney and Add2MoreShots of the design: the panel's reward, paid
    // when the card has been watched to its end.
    for (auto [button, panel] : {std::pair{p.idleAd, p.idleMoney}, std::pair{p.claimAd, p.claimMoney}})
      button->AddListener([a, panel = panel] { a->RequestRewarded([panel] { panel->AdClaimButtonSuccesfull(); }); });
    // A loop of its own because a braced list needs one pair type, and these panels are of another
    // class than the money panels. `panel = panel` makes a plain copy, as C++17 lambdas cannot
    // capture a structured binding by name.
    for (auto [button, panel] : {std::pair{p.addShotsAd, p.addShots}, std::pair{p.addTimeAd, p.addTime}})
      button->AddListener([a, panel = panel] { a->RequestRewarded([panel] { panel->AdClaimButtonSuccesfull(); }); });
    rig.ads = &ads;
    rig.adView = &BuildAdViews(scene, *o.canvas, look, o.ads);
    // A scene may have advertising but no game manager; the buttons above work without it.
    if (o.game) o.game->Ads = &ads;
  } else {
    // Without advertising the ad buttons stay dimmed and idle.
    for (Button* b : {p.idleAd, p.claimAd, p.addShotsAd, p.addTimeAd}) {
      // No listener is added on this path either, so a click could not ask for a card that nothing
      // would show.
      b->interactable = false;
      if (auto* image = b->GetComponent<Image>()) image->color.a = 0.5f;
    }
  }
  // Independent of the advertising: the services start with or without an advertising client.
  if (o.services) BuildStarters(scene, o.config->services, o.services);
  return rig;
}

}  // namespace kestrabo
