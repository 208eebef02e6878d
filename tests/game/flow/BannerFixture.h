#pragma once
// The level manager of LevelFixture with the level banner and the star row
// of the game scene built beside it, and a sound manager whose star and
// slide sounds are long enough to be counted after they were played.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/config/BannerConfig.h"
#include "game/hud/UIBonusLevel.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIStar.h"
#include "game/scene/BannerRig.h"
#include "game/scene/FlowRig.h"
#include "tests/game/flow/LevelFixture.h"

namespace kestrabo::test {

inline std::shared_ptr<engine::AudioClip> LongClip(const char* name) {
  return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<int16_t>(size_t(60 * 1000), 0));
}

// Colours after a fade, which lands within rounding of its end.
inline bool Near(const engine::Color& a, const engine::Color& b) {
  const float e = 1e-4f;
  return std::fabs(a.r - b.r) < e && std::fabs(a.g - b.g) < e && std::fabs(a.b - b.b) < e && std::fabs(a.a - b.a) < e;
}

// Runs a routine on a host and says when it has ended.
inline engine::Routine Tracked(engine::Routine routine, bool& done) {
  co_await routine;
  done = true;
}

struct BannerFixture : LevelFixture {
  explicit BannerFixture(BannerConfig config = {}) : LevelFixture({1000}) {
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    sound = &scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    sound->AudioSourcePrefab = {"player", [](engine::SceneObject& o) {
                                  o.AddComponent<engine::AudioSource>();
                                  o.AddComponent<AudioSourceController>();
                                }};
    sound->GetStar.myAudios = {LongClip("star")};
    sound->MovingPanelSOund.myAudios = {LongClip("slide")};
    auto& hud = scene.CreateObject("HUD").AddComponent<engine::RectTransform>();
    hud.sizeDelta = {1080.0f, 1920.0f};
    FlowRig flow;
    flow.saveLoad = save;
    flow.levelManager = level;
    rig = BannerRig::Build(scene, hud, config, flow);
    scene.EndConstruction();
    rt.Step();
  }

  UILevelText& banner() const { return *rig.banner; }
  UIBonusLevel& stars() const { return *rig.stars; }
  std::vector<bool> Lit() const {
    std::vector<bool> lit;
    for (UIStar* s : rig.stars->myStarList) lit.push_back(s->StarActivated);
    return lit;
  }
  std::vector<float> LitScales() const {
    std::vector<float> scales;
    for (UIStar* s : rig.stars->myStarList) scales.push_back(s->ActivatedImage->transform().localScale().x);
    return scales;
  }
  int Played(const std::string& clip) {
    int n = 0;
    for (auto& o : rt.scene().objects())
      if (auto* source = o->GetComponent<engine::AudioSource>())
        if (source->clip && source->clip->name == clip && !o->destroyPending()) ++n;
    return n;
  }
  // Steps frames until the routine run on `host` has ended, calling `each`
  // after every frame; false if it does not end within maxFrames.
  bool RunToEnd(engine::Component& host, engine::Routine routine, const std::function<void()>& each = {},
                int maxFrames = 60 * 30) {
    bool done = false;
    host.StartRoutine(Tracked(std::move(routine), done));
    for (int i = 0; i < maxFrames && !done; ++i) {
      rt.Step();
      if (each) each();
    }
    return done;
  }
  void StepSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) rt.Step();
  }

  SoundManager* sound = nullptr;
  BannerRig rig;
};

}  // namespace kestrabo::test
