#pragma once

namespace engine {
class Canvas;
class RectTransform;
class Scene;
}  // namespace engine

namespace kestrabo {

class AdsManager;
class LevelManager;
class LevelWinCelebration;
class PhoneNotchFixer;
struct Screens;

struct EffectsRigOptions {
  engine::Canvas* canvas = nullptr;
  const Screens* screens = nullptr;           // the strip kept inside the safe area
  AdsManager* ads = nullptr;                  // the banner's strip
  LevelManager* level = nullptr;              // whose wins are celebrated
  engine::RectTransform* adBanner = nullptr;  // fitted to the strip the ads manager keeps
};

// The safe-area fitter of the main interface and the confetti of a won
// level.
struct EffectsRig {
  PhoneNotchFixer* notchFixer = nullptr;
  LevelWinCelebration* celebration = nullptr;

  // Call inside a scene construction.
  static EffectsRig Build(engine::Scene& scene, const EffectsRigOptions& options);
};

}  // namespace kestrabo
