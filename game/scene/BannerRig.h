#pragma once

namespace engine {
class RectTransform;
class Scene;
}  // namespace engine

namespace kestrabo {

struct BannerConfig;
struct FlowRig;
class UIBonusLevel;
class UILevelText;

// The level banner under the HUD's top bar (a coloured ribbon with the
// level's scrolling phrase, and the clock or secondary text that pops in
// under it) and the star row in the same place, wired to the level manager
// and the progress record.
struct BannerRig {
  UILevelText* banner = nullptr;
  UIBonusLevel* stars = nullptr;

  // Call inside a scene construction, before the game manager is made.
  static BannerRig Build(engine::Scene& scene, engine::RectTransform& hudRoot, const BannerConfig& config,
                         const FlowRig& flow);
};

}  // namespace kestrabo
