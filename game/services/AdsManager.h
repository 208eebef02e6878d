#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/services/AdvertisingListener.h"

namespace engine {
class AdvertisingClient;
class Button;
class Canvas;
}  // namespace engine

namespace kestrabo {

class SaveLoadManager;

// The game's one contact with the advertising client: it initialises it,
// keeps the banner at the bottom, shows an interstitial between levels at
// every fifth level, and runs rewarded cards for the panels and the
// free-coins power-up, paying only when a card was watched to its end.
// While no rewarded card is ready every ad button is dimmed and idle.
class AdsManager : public engine::Component, public engine::AdvertisingListener {
 public:
  engine::Canvas* myCanvas = nullptr;  // its pixel height sizes the banner strip
  bool AdsDevTestMode = false;         // rewarded requests pay at once, showing nothing
  SaveLoadManager* mySaveLoadManager = nullptr;
  std::string AndroidGameId;
  std::string gameId;
  std::string BanerPlacementId{"bannerPlacement"};
  std::string SkipablePlacementId{"video"};
  std::string RewardedPlacementId{"rewardedVideo"};
  bool testMode = true;
  std::vector<engine::Button*> AllAdButtons;
  std::function<void()> AdSuccesfullyPlayed;  // the reward of the latest rewarded request
  std::shared_ptr<engine::AdvertisingClient> client;
  std::function<void()> onRewardedFinished;  // told of each rewarded card watched to its end

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The shared steps of every rewarded request (the money panel's and the
  // add-shots panel's ad buttons, the free-coins power-up): the reward runs
  // only when the card is watched to its end, and a later request replaces
  // an earlier one's reward.
  void RequestRewarded(std::function<void()> reward);
  void ShowRewardedVideo();
  // The interstitial between levels, at levels 5, 10, 15, ...
  engine::Routine ShowSkippableAd(int CurrentLevel);
  void ChangeButtonInteractibility(bool Value);
  // The lower anchor that keeps 90 pixels at the bottom free for the banner.
  engine::Vector2 GetUINoBanerAnchorMinPosition() const;

  void OnAdReady(std::string_view placementId) override;
  void OnAdFinished(std::string_view placementId, engine::AdShowResult result) override;
  void OnAdError(std::string_view message) override;
  void OnAdStarted(std::string_view placementId) override;

 private:
  engine::Routine ShowBannerWhenReady();
};

}  // namespace kestrabo
