#pragma once
#include <string>

namespace kestrabo {

// The advertising and analytics settings. These are settings rather than
// code so that a build for another listing changes no source.
struct ServicesConfig {
  std::string AndroidGameId{"kestrabo-desktop"};  // the game at the advertising service
  bool testMode = true;                           // passed to the advertising service's initialisation
  bool AdsDevTestMode = false;                    // rewarded requests pay at once, showing nothing
  std::string BanerPlacementId{"bannerPlacement"};
  std::string SkipablePlacementId{"video"};
  std::string RewardedPlacementId{"rewardedVideo"};
  // The analytics service's key: 20 upper-case letters and digits. Never
  // written to a log or shown.
  std::string ANALYTICS_API_KEY{"QW7NB4ZKTR2HXM9LPY6F"};

  friend bool operator==(const ServicesConfig&, const ServicesConfig&) = default;
};

}  // namespace kestrabo
