#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace kestrabo {

// The pair of background colours the level banner shows for one level kind.
struct BannerColors {
  engine::Color main;
  engine::Color circle;

  friend bool operator==(const BannerColors&, const BannerColors&) = default;
};

// The level banner (UILevelText): its phrases, one drawn at random per
// level, and its background colours by kind.
struct BannerConfig {
  std::vector<std::string> NormalPhrases{"JUST RELAX"};
  std::vector<std::string> BirdSeasonPhrases{"BIRD SEASON"};
  std::vector<std::string> CountDownPhrases{"COUNTDOWN RUN"};
  std::vector<std::string> LimitedShotsPhrases{"ONE GUN FUN"};
  BannerColors Normal{{0.45f, 0.29f, 0.85f, 1.0f}, {0.62f, 0.47f, 0.96f, 1.0f}};  // Violet: normal levels
  BannerColors Test{{0.16f, 0.47f, 0.93f, 1.0f}, {0.36f, 0.65f, 1.0f, 1.0f}};     // Blue: time trials
  BannerColors Bonus{{0.18f, 0.7f, 0.38f, 1.0f}, {0.4f, 0.86f, 0.55f, 1.0f}};     // Green: unused by the levels
  BannerColors Special{{0.91f, 0.3f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.76f, 1.0f}};     // Pink: limited shots
  BannerColors Black{{0.1f, 0.1f, 0.13f, 1.0f}, {0.24f, 0.24f, 0.3f, 1.0f}};      // Black: bird season

  friend bool operator==(const BannerConfig&, const BannerConfig&) = default;
};

}  // namespace kestrabo
