#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/services/AdvertisingListener.h"

namespace engine {

class Runtime;

// The game's own advertising client. It makes no network connection: its
// "advertisements" are full-screen cards of the game's own (an interstitial
// the player may skip after a few seconds, a rewarded card that pays only
// when watched to its end) and a banner strip, drawn by the game from
// card(). Placements become ready a while after initialisation, as loaded
// ads would, and every listener call is queued and delivered at the start
// of the next frame. Time is the runtime's unscaled clock, so a headless run
// counts card lengths in frames of its fixed step.
class AdvertisingClient : public RuntimeSystem {
 public:
  enum class Mode {
    Simulated,  // cards with their real lengths
    Instant,    // ready at once; a shown card ends, watched, on the next frame
    Off,        // never ready: no banner, no interstitial, rewarded buttons stay dimmed
  };
  enum class BannerPosition { BottomCenter, TopCenter };

  struct Options {
    Mode mode = Mode::Simulated;
    double loadSeconds = 3.0;          // from initialisation to the placements' readiness
    double interstitialSeconds = 8.0;  // length of a skippable card
    double skippableAfterSeconds = 3.0;
    double rewardedSeconds = 12.0;  // length of a rewarded card, not skippable early without losing the reward
    std::vector<std::string> placementIds{"bannerPlacement", "video", "rewardedVideo"};  // announced when ready
    std::string rewardedPlacementId = "rewardedVideo";                                   // the one that pays
  };

  // The card on screen.
  struct Card {
    std::string placementId;
    bool rewarded = false;
    double shownSeconds = 0.0;
    double lengthSeconds = 0.0;
    double skippableAfterSeconds = 0.0;  // the skip control appears then (rewarded: at once, forfeiting)
    bool canSkip() const { return shownSeconds >= skippableAfterSeconds; }
    float progress() const;  // 0..1 of its length
  };

  explicit AdvertisingClient(Options options);
  static std::shared_ptr<AdvertisingClient> Install(Runtime& runtime, Options options);

  void AddListener(AdvertisingListener* listener);
  void RemoveListener(AdvertisingListener* listener);

  bool IsInitialized() const { return initialized_; }
  void Initialize(std::string_view gameId, bool testMode);
  void SetBannerPosition(BannerPosition position) { bannerPosition_ = position; }
  bool IsReady(std::string_view placementId) const;
  // Shows a card over the game; a placement that is not ready fails (told
  // through the finished call, as a real client would).
  void Show(std::string_view placementId);
  void ShowBanner(std::string_view placementId);

  // The player's skip: an interstitial once it may be skipped, a rewarded
  // card at any time (it pays nothing then).
  void Skip();

  const std::optional<Card>& card() const { return card_; }
  bool bannerShown() const { return bannerShown_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  Mode mode() const { return options_.mode; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int cardsShown(bool rewarded) const { return rewarded ? rewardedShown_ : interstitialsShown_; }

  // Advances the clock and delivers the queued calls.
  void Advance(double seconds);
  void BeginFrame(Runtime& runtime) override;

 private:
  using Call = std::function<void(AdvertisingListener&)>;
  void Queue(Call call);
  void End(AdShowResult result);

  Options options_;
  std::vector<AdvertisingListener*> listeners_;
  std::deque<Call> pending_;
  bool initialized_ = false;
  bool ready_ = false;
  double sinceInit_ = 0.0;
  std::string gameId_;
  bool testMode_ = false;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  bool bannerShown_ = false;
  std::optional<Card> card_;
  int interstitialsShown_ = 0;
  int rewardedShown_ = 0;
};

}  // namespace engine
