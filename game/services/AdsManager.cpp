/*
 * Requests go out to the advertising client, and its answers come back through the listener calls.
 * A rewarded request dims the ad buttons and stores its reward before showing the card; the ready
 * call lights the buttons again, and the finished call pays the stored reward. The banner and the
 * interstitial each ask the client whether their placement is ready first.
 */
#include "game/services/AdsManager.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {

void AdsManager::Awake() {
  gameId = AndroidGameId;
  if (!client) return;
  client->AddListener(this);
  // A client that is already initialised needs only the listener; its set-up is not repeated and
  // the buttons are left as they are.
  if (client->IsInitialized()) return;
  client->Initialize(gameId, testMode);
  client->SetBannerPosition(engine::AdvertisingClient::BannerPosition::BottomCenter);
  ChangeButtonInteractibility(false);
}

void AdsManager::Start() {
  StartRoutine(ShowBannerWhenReady());
}

void AdsManager::OnDestroy() {
  if (client) client->RemoveListener(this);
}

engine::Routine AdsManager::ShowBannerWhenReady() {
  co_await engine::RealSeconds{2.0};
  while (!client || !client->IsReady(BanerPlacementId)) co_await engine::RealSeconds{0.5};
  client->ShowBanner(BanerPlacementId);
}

engine::Routine AdsManager::ShowSkippableAd(int CurrentLevel) {
  const DataToSave* record = mySaveLoadManager ? mySaveLoadManager->LastSavedData.get() : nullptr;
  // Level 10 qualifies and level 12 does not. Without a save record the bonus and first-level
  // tests are passed over.
  if (!client || (record && record->BonusFinished) || CurrentLevel % 5 != 0 || (record && record->GameLevel == 1) ||
      !client->IsReady(SkipablePlacementId))
    co_return;
  client->Show(SkipablePlacementId);
  co_await engine::Seconds{1.0};
}

void AdsManager::RequestRewarded(std::function<void()> reward) {
  if (AdsDevTestMode) {
    if (reward) reward();
    return;
  }
  ChangeButtonInteractibility(false);
  // Stored before the card is shown, so the finished call finds it.
  AdSuccesfullyPlayed = std::move(reward);
  ShowRewardedVideo();
}

void AdsManager::ShowRewardedVideo() {
  if (client) client->Show(RewardedPlacementId);
}

void AdsManager::ChangeButtonInteractibility(bool Value) {
  for (engine::Button* button : AllAdButtons) {
    if (!button) continue;
    button->interactable = Value;
    if (auto* image = button->GetComponent<engine::Image>()) image->color.a = Value ? 1.0f : 0.5f;
  }
}

engine::Vector2 AdsManager::GetUINoBanerAnchorMinPosition() const {
  const float height = myCanvas ? myCanvas->pixelRect().height : 0.0f;
  // On a canvas 1800 pixels high the anchor is 90 / 1800 = 0.05; without a canvas or height it is
  // 0.
  return {0.0f, height > 0.0f ? 90.0f / height : 0.0f};
}

void AdsManager::OnAdReady(std::string_view placementId) {
  if (placementId == RewardedPlacementId) ChangeButtonInteractibility(true);
}

void AdsManager::OnAdFinished(std::string_view placementId, engine::AdShowResult result) {
  if (placementId != RewardedPlacementId) return;
  // Skipped and failed cards pay nothing; the buttons come back with the
  // next ready call.
  // A reward is paid once: a later card shown without a new request must
  // not pay the same reward again.
  if (result != engine::AdShowResult::Finished) return;
  if (onRewardedFinished) onRewardedFinished();
  // The stored reward is emptied before it runs, so a reward that makes a new request does not
  // lose the new one.
  if (AdSuccesfullyPlayed) std::exchange(AdSuccesfullyPlayed, nullptr)();
}

void AdsManager::OnAdError(std::string_view) {}

void AdsManager::OnAdStarted(std::string_view) {}

}  // namespace kestrabo
