/*
 * Simulates an advertising service with timed cards. Initialize starts the loading clock, Show
 * puts up a card, and Advance, called from BeginFrame, moves both clocks and then delivers the
 * queued listener calls. All placements share one ready flag, and only one card can be up at a
 * time. Listeners are kept as bare pointers, so each must be removed before it is destroyed.
 */
#include "engine/services/AdvertisingClient.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

float AdvertisingClient::Card::progress() const {
  // An Instant card has length 0; it counts as complete, which also avoids dividing by zero.
  if (lengthSeconds <= 0.0) return 1.0f;
  return static_cast<float>(std::clamp(shownSeconds / lengthSeconds, 0.0, 1.0));
}

AdvertisingClient::AdvertisingClient(Options options) : options_(std::move(options)) {}

std::shared_ptr<AdvertisingClient> AdvertisingClient::Install(Runtime& runtime, Options options) {
  auto client = std::make_shared<AdvertisingClient>(std::move(options));
  runtime.AddSystem(client);
  return client;
}

void AdvertisingClient::AddListener(AdvertisingListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdvertisingClient::RemoveListener(AdvertisingListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void AdvertisingClient::Initialize(std::string_view gameId, bool testMode) {
  if (initialized_) return;
  initialized_ = true;
  gameId_ = std::string(gameId);
  testMode_ = testMode;
  sinceInit_ = 0.0;
}

bool AdvertisingClient::IsReady(std::string_view) const {
  // The placement name plays no part; a card on screen makes every placement unready.
  return ready_ && !card_;
}

void AdvertisingClient::Show(std::string_view placementId) {
  const std::string id(placementId);
  if (!IsReady(id)) {
    Queue([id](AdvertisingListener& l) {
      l.OnAdError("the placement " + id + " is not ready");
      l.OnAdFinished(id, AdShowResult::Failed);
    });
    return;
  }
  Card c;
  c.placementId = id;
  c.rewarded = id == options_.rewardedPlacementId;
  if (options_.mode == Mode::Instant) {
    c.lengthSeconds = 0.0;
  } else {
    c.lengthSeconds = c.rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
    // Zero lets a rewarded card be skipped at once; End then reports Skipped instead of Finished.
    c.skippableAfterSeconds = c.rewarded ? 0.0 : options_.skippableAfterSeconds;
  }
  card_ = c;
  (c.rewarded ? rewardedShown_ : interstitialsShown_)++;
  Queue([id](AdvertisingListener& l) { l.OnAdStarted(id); });
}

void AdvertisingClient::ShowBanner(std::string_view) {
  if (ready_) bannerShown_ = true;
}

void AdvertisingClient::Skip() {
  if (!card_ || !card_->canSkip()) return;
  End(AdShowResult::Skipped);
}

void AdvertisingClient::End(AdShowResult result) {
  // Copied first, because reset destroys the card that owns the string.
  const std::string id = card_->placementId;
  card_.reset();
  Queue([id, result](AdvertisingListener& l) { l.OnAdFinished(id, result); });
  // The next advertisement of each placement is loaded again.
  Queue([id](AdvertisingListener& l) { l.OnAdReady(id); });
}

void AdvertisingClient::Queue(Call call) {
  pending_.push_back(std::move(call));
}

void AdvertisingClient::Advance(double seconds) {
  if (initialized_ && !ready_ && options_.mode != Mode::Off) {
    sinceInit_ += seconds;
    if (options_.mode == Mode::Instant || sinceInit_ >= options_.loadSeconds) {
      ready_ = true;
      for (const std::string& id : options_.placementIds) Queue([id](AdvertisingListener& l) { l.OnAdReady(id); });
    }
  }
  if (card_) {
    card_->shownSeconds += seconds;
    // End queues its calls before the swap below, so they go out in this same Advance. An Instant
    // card shown between frames thus delivers started, finished and ready together, in that order.
    if (card_->shownSeconds >= card_->lengthSeconds) End(AdShowResult::Finished);
  }
  // Calls queued while these run wait for the next frame.
  std::deque<Call> now;
  now.swap(pending_);
  for (Call& call : now) {
    // A listener may add or remove listeners while it is called. The copy keeps the loop valid,
    // and the lookup skips one removed in the meantime.
    const std::vector<AdvertisingListener*> listeners = listeners_;
    for (AdvertisingListener* l : listeners)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
  }
}

void AdvertisingClient::BeginFrame(Runtime& runtime) {
  Advance(runtime.time().unscaledDeltaTime);
}

}  // namespace engine
